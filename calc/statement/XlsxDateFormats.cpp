#include "statement/XlsxDateFormats.h"

#include <algorithm>
#include <cstddef>

namespace Reconcile {

// Excel's own number formats that show a date (those that show only a time
// of day are not dates): the ones every locale has, and the ones a Chinese
// Excel adds ("yyyy年m月d日" and the like).
bool isBuiltInDateFormat(long id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 ||
           (id >= 50 && id <= 54) || id == 57 || id == 58;
}

// A format of one's own shows a date when its first section, outside quoted
// text, escaped characters and [brackets], has a year or a day in it.
bool isDateFormatCode(std::string_view code)
{
    bool quoted = false;
    int bracket = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\') {
            ++i;
        } else if (c == '[') {
            ++bracket;
        } else if (c == ']') {
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0) {
            if (c == ';')
                return false;
            if (c == 'y' || c == 'Y' || c == 'd' || c == 'D')
                return true;
        }
    }
    return false;
}

} // namespace Reconcile
