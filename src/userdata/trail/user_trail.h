#pragma once
// Installs read marks, comments and favorites into the main window: their commands, the comment
// window, the start-up reading and the saving of what changed.
#include <QObject>
#include <QPointer>

namespace vl {

class FavoritesTree;
class TfrmComment;
class TformMain;
struct TNodeData;

class UserTrail : public QObject {
  Q_OBJECT
 public:
  explicit UserTrail(TformMain &window);

  FavoritesTree &favorites() const { return *favorites_; }
  TfrmComment *commentWindow() const;

  bool readMarksChanged() const { return readMarksChanged_; }
  bool commentsChanged() const;
  bool favoritesChanged() const;
  bool anyChanged() const { return readMarksChanged() || commentsChanged() || favoritesChanged(); }

  // Start-up: read marks and favorites right after the modules, comments last.
  void loadReadMarksAndFavorites();
  void loadComments();
  // Writes what changed: favorites, comments, read marks. A section whose write failed stays changed.
  void SaveUserData();

  // Commands.
  void setRead(bool read);
  void UpdateReadCommands(bool canRead, bool isRead);
  void toggleCommentWindow();
  void openCommentWindow();
  void closeCommentWindow();
  void doComment();

 private:
  void topicDisplayed();
  void refreshTitleHint(const TNodeData *topic);
  void showCommentMarker(bool visible, const QString &hint);

  TformMain &window_;
  FavoritesTree *favorites_ = nullptr;
  QPointer<TfrmComment> comment_;
  bool readMarksChanged_ = false;
  bool commentsChanged_ = false;
};

// Creates the user trail owned by the window and plugs it into its hooks.
UserTrail *installUserTrail(TformMain &window);

}  // namespace vl
