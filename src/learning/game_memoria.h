#pragma once
// TfrmVLGameMemoria: fifteen sign cards and fifteen name cards, turned one of each kind at a time.
#include <array>

#include "learning/game_window.h"

class QLabel;

namespace vl {

class TVLImage;
class TVLText;

class TfrmVLGameMemoria : public TfrmVLGame {
  Q_OBJECT
 public:
  static constexpr int kCards = 15;
  explicit TfrmVLGameMemoria(GameSetup setup, QWidget *parent = nullptr);

  void clickSign(int slot);
  void clickName(int slot);
  void nameCards();  // the cards' names for screen readers
  // The pool index on a card (-1 when none) and the slot of the name card showing a sign.
  int signOnSignCard(int slot) const { return m_signCards[size_t(slot)].sign; }
  int signOnNameCard(int slot) const { return m_nameCards[size_t(slot)].sign; }
  int phase() const { return m_phase; }
  int pairsOnBoard() const { return m_pairs; }
  int cardBackIndex() const { return m_back; }
  // The hide timer's work (tests run it at once).
  void hideOpenCards();

 protected:
  void FirstShow() override;
  QString firstHint() const override;
  void lookChanged() override;
  void HintCommand() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

  void PlayStarted(bool resumed) override;
  void GameStopped() override;
  void GamePaused() override;
  void ClearBoard() override;
  void ResetBoard() override;
  bool DealRound() override;

 private:
  struct Card {
    int sign = -1;
    bool matched = false;
  };
  // Starts a game from Ready or Stopped; false when the click on `card` is to be ignored.
  bool acceptsClick(const Card &card, bool open);
  void layoutBoard();
  void turnSign(int slot);
  void showName(int slot);
  void closeOpenCards();
  void checkPair();
  void applyBack();
  void updateCursors();

  std::array<TVLImage *, kCards> m_signWidgets{};
  std::array<TVLText *, kCards> m_nameWidgets{};
  std::array<Card, kCards> m_signCards{}, m_nameCards{};
  QLabel *m_signBand = nullptr, *m_nameBand = nullptr;
  QTimer *m_hideTimer = nullptr;
  int m_openSign = -1, m_openName = -1;
  int m_phase = 0, m_pairs = 0;
  bool m_hinted = false;
  int m_hintedPairs = 0;
  bool m_flipBusy = false;
  int m_back = 0;
};

}  // namespace vl
