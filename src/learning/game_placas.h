#pragma once
// The question-and-board games: TfrmVLGamePlacas shows a sign's name (spoken in its variant) and
// the player clicks its picture; TfrmVLGameNomes shows the picture and the player clicks the name.
#include <QColor>

#include <vector>

#include "learning/game_window.h"

class QLabel;
class QSplitter;
class QToolButton;

namespace vl {

class TfrmShowCorrect;
class TVLImage;
class TVLPanel;
class TVLText;

class TfrmVLGamePlacas : public TfrmVLGame {
  Q_OBJECT
 public:
  explicit TfrmVLGamePlacas(GameSetup setup, QWidget *parent = nullptr)
      : TfrmVLGamePlacas(std::move(setup), false, parent) {}

  void clickCard(int slot);
  int currentQuestion() const { return m_current; }
  // The slot holding the answer of the current question (-1 when none).
  int answerSlot() const;
  int cardCount() const { return int(m_cards.size()); }
  int signOnCard(int slot) const { return m_signs[size_t(slot)]; }
  int wrongStreak() const { return m_wrongStreak; }
  // How long the wrong-choice window holds the game after `streak` wrong answers in a row.
  static int wrongChoiceWait(int streak);
  bool showsBoard() const { return m_boardShown; }
  // Whether the sign on card `slot` was already found on this board (the card is marked).
  bool foundOnCard(int slot) const { return m_found[size_t(slot)]; }
  TfrmShowCorrect *wrongChoiceWindow() const { return m_wrongWindow; }
  // The question area's height (sign game) or width (names game).
  int questionSize() const;

 protected:
  TfrmVLGamePlacas(GameSetup setup, bool namesRole, QWidget *parent);
  void FirstShow() override;
  QString firstHint() const override;
  void HintCommand() override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  QList<ExtraValue> placementExtras() const override;
  void placementExtrasLoaded(const QList<ExtraValue> &extras) override;
  void lookChanged() override;

  void PlayStarted(bool resumed) override;
  void GameStopped() override;
  void GamePaused() override;
  void ClearBoard() override;
  void ResetBoard() override;
  bool DealRound() override;

 private:
  void layoutBoard();
  void ask(int question);
  void showBoard();
  void hideBoard();
  void wrongChoice(int slot);
  void placeWrongWindow();
  void markCard(size_t slot);
  void readAgain();

  bool m_names;
  int m_cols, m_rows;
  std::vector<TVLPanel *> m_cards;
  std::vector<int> m_signs;   // pool index per slot
  std::vector<int> m_order;   // question order: slots
  std::vector<bool> m_found;  // per slot: its sign was already found on this board
  QColor m_cardColor;         // a card's face before it is marked as found
  int m_current = -1, m_remembered = -1, m_lastWrong = -1;
  int m_wrongStreak = 0;
  bool m_hinted = false;
  int m_hintedQuestions = 0;
  bool m_busy = false, m_closeRequested = false, m_boardShown = false;
  int m_back = 0;
  QSplitter *m_splitter = nullptr;
  QWidget *m_boardPanel = nullptr;
  QLabel *m_questionBand = nullptr;
  QLabel *m_questionName = nullptr;       // sign game
  TVLImage *m_questionPicture = nullptr;  // names game
  QToolButton *m_readAgain = nullptr;
  TfrmShowCorrect *m_wrongWindow = nullptr;
  bool m_wrongPlaced = false;
  int m_savedQuestionSize = 0;  // from the placement, applied at the first showing
};

class TfrmVLGameNomes : public TfrmVLGamePlacas {
  Q_OBJECT
 public:
  explicit TfrmVLGameNomes(GameSetup setup, QWidget *parent = nullptr)
      : TfrmVLGamePlacas(std::move(setup), true, parent) {}
};

}  // namespace vl
