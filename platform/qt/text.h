// Texts between the program and Qt: the program holds UTF-8, Qt UTF-16
// (QString); and the part of a long text that a text box shows.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ringvaka::qt {

inline QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string u(const QString& s) { return s.toStdString(); }

// A text box shows at most this many UTF-16 units of a text: the most a
// QLineEdit holds by default, and more than that makes its layout take
// seconds per megabyte. A longer text that the program sets is kept whole
// beside the box, which shows its beginning.
inline constexpr qsizetype kShownUnits = 32767;

// Whether a UTF-8 text has more UTF-16 units than a text box shows; counts
// no further than it needs.
bool too_long_to_show(const std::string& s);

// The beginning of a UTF-8 text that a text box shows, whole characters
// only; converts no more of the text than it needs.
QString shown_part(const std::string& s);

}  // namespace ringvaka::qt
