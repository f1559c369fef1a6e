// Enlarging the register "FileList.Qdx": new names that continue its numbering, added where the
// editor will read them, with every existing byte kept.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "IoFailure.h"
#include "RegisterLock.h"

namespace tarnel {

// The most names one enlargement adds, in every program: a register of that many more names is
// already larger than any set is used with.
inline constexpr std::size_t kMostNewNames = 100'000;

// Tells whether a name is taken in the folder by a file or a folder.
using TIsTaken = std::function<bool(const std::string& name)>;

// `count` new names after `names` (the register's lines as the editor reads them, Windows-1250).
// They continue the numbering of the last name that ends in a number before its extension
// (q0100.txt gives q0101.txt onwards, the number keeping its width and growing only when it
// must); without such a name they are q0001.txt onwards. Names already in the register or
// taken in the folder are skipped.
std::vector<std::string> NewRegisterNames(const std::vector<std::string>& names, std::size_t count,
                                          const TIsTaken& isTaken);

// The register's bytes with `newNames` added as CR LF lines: after the last line (which first
// gets its missing CR LF), and before a Ctrl-Z where the register has one, so the editor sees
// them. Every existing byte stays as it is.
std::string EnlargedRegister(std::string_view bytes, const std::vector<std::string>& newNames);

// Reads the set's register, or none when there is no register. Throws TIoFailure when it cannot
// be read.
struct TRegisterContents {
    bool exists = false;
    std::string bytes;
    std::vector<std::string> names;  // as the editor's reader reads them
};
TRegisterContents ReadRegister(const TSetFolder& set);

// The register could not be read, as opposed to written: the failure, told apart.
class TRegisterUnreadable : public TIoFailure {
public:
    explicit TRegisterUnreadable(const TIoFailure& failure) : TIoFailure(failure) {}
};

struct TEnlargement {
    bool created = false;  // there was no register
    std::vector<std::string> added{};
};

// Adds `count` names to the set's register, creating it when there is none, and
// says which. Holds the register's lock meanwhile and reads the register under it, so that
// programs enlarging it at once lose none of each other's names. The new register replaces the
// old one in one step, keeping its permission bits. Throws TRegisterLocked when the lock cannot
// be had within `lockWait`, TRegisterUnreadable when the register cannot be read, TIoFailure
// when it cannot be written; the old register is left untouched either way.
TEnlargement EnlargeRegister(const TSetFolder& set, std::size_t count,
                             std::chrono::milliseconds lockWait = kLockWait);

}  // namespace tarnel
