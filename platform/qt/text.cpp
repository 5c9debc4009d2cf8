#include "platform/qt/text.h"

#include "core/tecken.h"

namespace ringvaka::qt {

namespace {

// The UTF-16 units one character takes in a text box: a pair beyond the
// 16-bit range, else one (a malformed byte shows as one replacement).
qsizetype units_of(const Tecken& t) { return t.giltigt && t.kod > 0xFFFF ? 2 : 1; }

}  // namespace

bool too_long_to_show(const std::string& s) {
    if (s.size() <= static_cast<std::size_t>(kShownUnits)) return false;
    qsizetype units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const Tecken t = läs_tecken(s, i);
        units += units_of(t);
        if (units > kShownUnits) return true;
        i += t.längd;
    }
    return false;
}

QString shown_part(const std::string& s) {
    std::size_t bytes = 0;
    qsizetype units = 0;
    while (bytes < s.size()) {
        const Tecken t = läs_tecken(s, bytes);
        if (units + units_of(t) > kShownUnits) break;
        units += units_of(t);
        bytes += t.längd;
    }
    QString part = q(std::string_view(s.data(), bytes));
    if (part.size() > kShownUnits) {  // in case the converter counts otherwise
        qsizetype cut = kShownUnits;
        if (part[cut - 1].isHighSurrogate()) --cut;
        part.truncate(cut);
    }
    return part;
}

}  // namespace ringvaka::qt
