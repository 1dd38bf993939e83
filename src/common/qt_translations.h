#pragma once
// Qt's own dialogs (print, page setup, file, colour, font) in Brazilian Portuguese.
class QCoreApplication;

namespace vl {

// Installs Qt's Brazilian Portuguese translations from the Qt installation when they are there;
// returns false (and the dialogs stay as Qt ships them) when they are not.
bool installQtTranslations(QCoreApplication &app);

}  // namespace vl
