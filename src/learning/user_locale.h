#pragma once
// The locale of dates and times in the exam and game texts: the user's own, or Brazilian
// Portuguese when the system names none (the C or POSIX locale).
#include <QLocale>

namespace vl {

QLocale userLocale();
// The same decision for a given system locale.
QLocale userLocaleFor(const QLocale &system);

}  // namespace vl
