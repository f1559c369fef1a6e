// The part of a folder listing that holds names running through numbers: q0001.txt, q0002.txt
// and so on, one width of digits between one prefix and one extension, which is what registers
// are made of. Such a run is held as one byte per number, in number order, so that looking up
// the register's names in turn reads the bytes in turn, and a million names take a megabyte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class TNumberedRuns {
public:
    // What a run holds for a number nobody took.
    static constexpr std::uint8_t kNone = 0;
    using TPutBack = std::function<void(std::string_view name, std::uint8_t kind)>;

    // The runs are made in three steps:
    // 1. the patterns shared by many names of `sample`, the first of the folder's names;
    void Propose(const std::vector<std::string_view>& sample);
    // 2. every name of the folder offered: true when the runs take it, with its kind (not
    //    kNone);
    bool Take(std::string_view name, std::uint8_t kind);
    // 3. the runs kept whose numbers are close enough together to hold a byte each; the names
    //    of the others are handed to `putBack`.
    void Settle(const TPutBack& putBack);

    // Where the byte for `name` is: nullptr when the name belongs to no run, and is to be looked
    // for elsewhere; else a byte that is kNone when no entry has that name.
    const std::uint8_t* Find(std::string_view name) const;

    bool Empty() const { return m_runs.empty(); }

    // Calls `visit` with every name held and its byte.
    void ForEach(const TPutBack& visit) const;

private:
    struct TRun {
        std::string prefix;
        std::size_t width = 0;
        std::string extension;
        std::uint32_t first = UINT32_MAX;
        std::uint32_t last = 0;
        // While the folder is read: each name taken, its number and its kind in the top bits,
        // in blocks that are filled and never moved.
        std::vector<std::vector<std::uint32_t>> taken;
        std::size_t count = 0;
        // Once settled: a byte per number from `first` on.
        std::vector<std::uint8_t> kinds;

        std::string NameOf(std::uint32_t number) const;
    };
    // The index in m_runs of the run `name` belongs to, with its number; npos when none.
    std::size_t RunOf(std::string_view name, std::uint32_t& number) const;

    std::vector<TRun> m_runs;
};

}  // namespace tarnel
