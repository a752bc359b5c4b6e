#pragma once

namespace com::tavrin::kelvos {

// The ad kind reported to the trackers.
enum class ADAnalyticsType { BANNER = 0, INST = 1, VIDEO = 2 };

}  // namespace com::tavrin::kelvos
