// Which rows the question set window shows: those whose question, answers or author hold the
// searched text, ignoring case and Czech diacritics ("zluta" finds "Žlutá"), and the free names
// only while they are wanted.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace tarnel {

// The text with its diacritics taken off and its case folded: "Žluťoučký" is "zlutoucky".
QString SearchForm(const QString& text);

class TQuestionFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetSearch(const QString& text);
    void SetShowFree(bool show);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_search;  // in its search form
    bool m_showFree = true;
};

}  // namespace tarnel
