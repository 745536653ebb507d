#pragma once

// The progress bar's line on a terminal, laid out for the terminal's width: the bar, the
// percentage and the file being written, shortened to fit. Pure text, so the layout is testable
// without a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// `path` in at most `columns` columns, one column to each UTF-8 character. A path too long
// keeps its first name and as many whole names of its end as fit, joined by "…/"; then only
// "…/" and the last name; then the last name alone; a name longer than the room alone keeps its
// end behind "…".
std::string ShortenPath(std::string_view path, std::size_t columns);

// "[####......]  40% path" in at most width - 1 columns, so that the terminal never wraps it: the
// path is shortened, left out when too little room is left for it, and then the bar shrinks.
// An empty path is left out.
std::string ProgressBarLine(int percent, std::string_view path, int width);

}  // namespace app
