// Folders of registers and question files for the benchmarks, made once and kept between runs.
#pragma once

#include <string>
#include <vector>

namespace tarnel::bench {

// A folder holding "FileList.Qdx" with `count` names (q0000001.txt …, CR LF) whose files all
// exist, plus `extra` free names after them. Made on first use under the build folder.
std::string RegisterFolder(int count, int extra = 0);

// The register's names, read the plain way, for the floors.
std::vector<std::string> RegisterNames(int count);

// A folder whose "FileList.Qdx" is one name of `bytes` bytes.
std::string LongNameFolder(long bytes);

// How far the resident size of a child process that runs `work` in `folder` rises above what
// it was before, at its peak, in kB.
long PeakKilobytesOf(void (*work)(const std::string& folder), const std::string& folder);

}  // namespace tarnel::bench
