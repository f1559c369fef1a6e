// Folding text for the search, and the row filter.
#include "QuestionFilter.h"

#include "QuestionTableModel.h"

namespace tarnel {

QString SearchForm(const QString& text) {
    // Decomposed, "Ž" is "Z" followed by a combining caron, which is then left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    return folded.toCaseFolded();
}

void TQuestionFilter::SetSearch(const QString& text) {
    m_search = SearchForm(text.trimmed());
    invalidateFilter();
}

void TQuestionFilter::SetShowFree(bool show) {
    m_showFree = show;
    invalidateFilter();
}

bool TQuestionFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const bool free = index.data(TQuestionTableModel::kFreeRole).toBool();
    if (free && !m_showFree) {
        return false;
    }
    if (m_search.isEmpty()) {
        return true;
    }
    return SearchForm(index.data(TQuestionTableModel::kSearchTextRole).toString())
        .contains(m_search);
}

}  // namespace tarnel
