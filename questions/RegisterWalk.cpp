// Reading the register ahead of the lookups.
#include "RegisterWalk.h"

namespace tarnel {

TRegisterWalk::TRegisterWalk(const TSetFolder& set, TExistenceTest::TAbsentNames absentNames,
                             TListingStart listingStart)
    : m_existence(set, absentNames, listingStart) {
    m_register.Open(set);
}

void TRegisterWalk::ReadAhead() {
    // Only a listing gains from reading ahead: before it answers, one name is read at a time,
    // exactly as far as the walk goes.
    const std::size_t wanted = m_existence.Listed() ? kAhead : 1;
    try {
        while (!m_readFailure && m_aheadCount < wanted && (!m_started || !m_register.AtEnd())) {
            m_started = true;
            TAheadName& ahead = m_ahead[(m_aheadFirst + m_aheadCount) % kAhead];
            ahead.name = m_register.ReadName();
            ahead.lookup = m_existence.Expect(ahead.name);
            ++m_aheadCount;
        }
    } catch (...) {
        // Reported when the walk reaches the line that failed: a walk that stops before it
        // never reads that far.
        m_readFailure = std::current_exception();
    }
}

bool TRegisterWalk::Next() {
    ReadAhead();
    if (m_aheadCount == 0) {
        if (m_readFailure) {
            std::rethrow_exception(m_readFailure);
        }
        return false;
    }
    TAheadName& ahead = m_ahead[m_aheadFirst];
    m_aheadFirst = (m_aheadFirst + 1) % kAhead;
    --m_aheadCount;
    m_current = std::move(ahead.name);
    m_exists = m_existence.Exists(m_current, ahead.lookup);
    return true;
}

}  // namespace tarnel
