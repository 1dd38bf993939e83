#pragma once
// The name of every command: the objectName of its QAction, the key of its handler and enabling rule.
// Code and tests name commands only through these constants, so a misspelt one does not compile.

namespace vl::cmd {

// Commands of the main window (the command table).
inline constexpr char kInstall[] = "actionInstall";
inline constexpr char kPagConfig[] = "actionPagConfig";
inline constexpr char kSwitchLearner[] = "actionSwitchLearner";
inline constexpr char kLearnerReport[] = "actionLearnerReport";
inline constexpr char kSendHall[] = "actionSendHall";
inline constexpr char kSendSugestion[] = "actionSendSugestion";
inline constexpr char kFileProperties[] = "actionFileProperties";
inline constexpr char kWorkOffline[] = "actionWorkOffline";
inline constexpr char kQuit[] = "actionQuit";
inline constexpr char kShowStatusBar[] = "actionShowStatusBar";
inline constexpr char kShowNavBar[] = "actionShowNavBar";
inline constexpr char kShowTree[] = "actionShowTree";
inline constexpr char kShowComment[] = "actionShowComment";
inline constexpr char kRefresh[] = "actionRefresh";
inline constexpr char kShow3d[] = "actionShow3d";
inline constexpr char kShowNacHallDaFama[] = "actionShowNacHallDaFama";
inline constexpr char kDic[] = "actionDic";
inline constexpr char kCustomize[] = "actionCustomize";
inline constexpr char kSoundsEnabled[] = "actionSoundsEnabled";
inline constexpr char kVLWeb[] = "actionVLWeb";
inline constexpr char kAbout[] = "actionAbout";
inline constexpr char kCredits[] = "actionCredits";
inline constexpr char kNavPrior[] = "actionNavPrior";
inline constexpr char kNavNext[] = "actionNavNext";
inline constexpr char kInstructions[] = "actionInstructions";
inline constexpr char kGame[] = "actionGame";
inline constexpr char kExam[] = "actionExam";
inline constexpr char kFavAdd[] = "actionFavAdd";
inline constexpr char kFavRen[] = "actionFavRen";
inline constexpr char kFavDel[] = "actionFavDel";
inline constexpr char kBack[] = "actionBack";
inline constexpr char kLocate[] = "actionLocate";
inline constexpr char kPrint[] = "actionPrint";
inline constexpr char kSearch[] = "actionSearch";
inline constexpr char kSearchNext[] = "actionSearchNext";
inline constexpr char kCopySel[] = "actionCopySel";
inline constexpr char kCopyAll[] = "actionCopyAll";
inline constexpr char kShowSet[] = "actionShowSet";
inline constexpr char kSectPrior[] = "actionSectPrior";
inline constexpr char kSectNext[] = "actionSectNext";
inline constexpr char kDefinition[] = "actionDefinition";
inline constexpr char kTextSize[] = "actionTextSize";
inline constexpr char kSpeech[] = "actionSpeech";
inline constexpr char kAddToFavorites[] = "actionAddToFavorites";
inline constexpr char kSetReaded[] = "actionSetReaded";
inline constexpr char kResetReaded[] = "actionResetReaded";
inline constexpr char kDoComment[] = "actionDoComment";

// Commands of the exam, game, sign set, instructions, search and reading windows.
inline constexpr char kEnd[] = "actionEnd";
inline constexpr char kHint[] = "actionHint";
inline constexpr char kNew[] = "actionNew";
inline constexpr char kNext[] = "actionNext";
inline constexpr char kPause[] = "actionPause";
inline constexpr char kPauseNext[] = "actionPauseNext";
inline constexpr char kPrior[] = "actionPrior";
inline constexpr char kRefreshNote[] = "actionRefreshNote";
inline constexpr char kRowLess[] = "actionRowLess";
inline constexpr char kRowMore[] = "actionRowMore";
inline constexpr char kSaveNote[] = "actionSaveNote";
inline constexpr char kShowSearchPage[] = "actionShowSearchPage";
inline constexpr char kSpeechText[] = "actionSpeechText";
inline constexpr char kStart[] = "actionStart";
inline constexpr char kStop[] = "actionStop";

}  // namespace vl::cmd
