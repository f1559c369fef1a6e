// The floors the cases are measured against: the work on the working folder that no
// implementation of a walk can avoid.
#pragma once

#include <string>
#include <vector>

namespace tarnel::bench {

// An lstat per name.
void LstatEach(const std::vector<std::string>& names);
// A file written and synced.
void WriteAndSync(const char* path, const std::string& bytes);
// One pass over the folder's entries, as End's search for stale temporary files needs.
void ListFolder();
// The floor of a walk that lists the folder: one pass of getdents64 over it in large batches,
// and the register read.
void ListingFloor();
// What End must write however it walks: the list of `names` and the summary, each synced.
void WriteListAndSummary(const std::vector<std::string>& names);

}  // namespace tarnel::bench
