#include "desktop/LocaleDecimalSeparator.h"

#include <QLocale>

namespace vexa {

std::string LocaleDecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

} // namespace vexa
