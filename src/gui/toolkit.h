#pragma once

// The toolkit as one piece: every module's state back to its start-up values, in one call that
// the program's start-up and the tests share.

namespace gui {

void InitToolkit();

}  // namespace gui
