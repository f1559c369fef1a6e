// What the bank's other sets hold of questions coming into a set, by an import or a copy, as the
// set window says it: "už je v sadě Zeměpis 6.A, q0012.txt", "podobnou má sada …".
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "Question.h"

namespace tarnel {

// A text a question (empty for none), and why the other sets could not be searched, where they
// could not.
struct TInOtherSets {
    std::vector<QString> named;
    QString note;
};

// Searches the sets of Moje sady but those `leftOut`; never throws, the failure said in `note`.
// Off the window's thread: it brings the bank's index up to the sets' files.
TInOtherSets HeldInOtherSets(const std::vector<TQuestion>& questions,
                             const std::vector<std::string>& leftOut);

}  // namespace tarnel
