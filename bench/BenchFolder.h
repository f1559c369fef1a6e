// Folders of registers and question files for the benchmarks, made once and kept between runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnel::bench {

// A folder holding "FileList.Qdx" with `count` names (q0000001.txt …, CR LF) whose files all
// exist, plus `extra` free names after them. Made on first use under the build folder.
std::string RegisterFolder(int count, int extra = 0);

// The folder of RegisterFolder(files), with its register swapped for one of these lines for as
// long as the object lives; a register left swapped by a killed run is put back first.
class TSwappedRegister {
public:
    TSwappedRegister(const std::string& folder, const std::string& registerBytes);
    ~TSwappedRegister();
    TSwappedRegister(const TSwappedRegister&) = delete;
    TSwappedRegister& operator=(const TSwappedRegister&) = delete;

private:
    std::string m_folder;
};

// A folder on an sshfs mount of a local folder with every cache off, holding a register of
// `taken` names whose files exist and one free name after them. Mounted once (as root) and
// unmounted when the program ends; "" when it cannot be mounted here.
std::string ColdShareFolder(int taken);

// A folder holding "FileList.Qdx" with `count` names, each with a whole question file of its
// own text. Locally made once under the build folder, like RegisterFolder.
std::string QuestionSetFolder(int count);

// The same on the sshfs mount of ColdShareFolder; "" when it cannot be mounted here.
std::string ColdShareQuestionSet(int count);

// A folder like QuestionSetFolder whose questions and answers are Czech sentences (UTF-8 here,
// Windows-1250 in the files), some with typos, for the spelling check.
std::string CzechQuestionSetFolder(int count);

// A teacher's bank: `sets` sets of `questions` Czech questions each, as CzechQuestionSetFolder
// makes them, two folders deep (a year, then the set); made once under the build folder.
std::string CzechBankFolder(int sets, int questions);

// A Czech sentence of about `characters` characters, the `index`th of a fixed sequence: words of
// the Czech dictionary's list and of school questions, numbers, and now and then a typo.
std::string CzechSentence(unsigned index, std::size_t characters);

// A folder holding "FileList.Qdx" with `count` names and no question file yet, for imports, on
// the local disk or on the sshfs mount of ColdShareFolder; "" when that cannot be mounted here.
std::string EmptySetFolder(int count, bool onShare);

// The register's names, read the plain way, for the floors.
std::vector<std::string> RegisterNames(int count);

// A folder whose "FileList.Qdx" is one name of `bytes` bytes.
std::string LongNameFolder(long bytes);

// How far the resident size of a child process that runs `work` in `folder` rises above what
// it was before, at its peak, in kB.
long PeakKilobytesOf(void (*work)(const std::string& folder), const std::string& folder);

}  // namespace tarnel::bench
