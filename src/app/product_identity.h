#pragma once

// Who makes the product and where to reach them: shown on the backdrop and the last wizard
// page, so both say the same. (The domains are reserved for examples and the telephone number
// lies in a range kept free for fiction.)

namespace app {

inline constexpr char kProductName[] = "Velmora Tavrel";
// The product this package installs, which is also the installer's own version.
inline constexpr char kProductVersion[] = "0.99.5";
inline constexpr char kRightsNotice[] =
    "Copyright (c) 1999-2001 Velmora s.r.o. All rights reserved.";
inline constexpr char kEmailAddress[] = "tavrel@velmora.example";
inline constexpr char kWebAddress[] = "http://www.velmora.example/tavrel";
inline constexpr char kTelephone[] = "+44 20 7946 0958";
inline constexpr char kAuthor[] = "Petra Haldenova";

}  // namespace app
