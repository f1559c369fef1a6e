// Which rows the question set window shows, and in which order: those whose question, answers
// or author hold the searched text, ignoring case and Czech diacritics ("zluta" finds "Žlutá"),
// the free names only while they are wanted, and only the questions with problems or with
// possible typos while those alone are wanted; sorted by a column, texts in Czech order ("ch"
// after "h"), the row number column in register order.
#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>
#include <QString>

namespace tarnel {

// The text with its diacritics taken off and its case folded: "Žluťoučký" is "zlutoucky".
QString SearchForm(const QString& text);

class TQuestionFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TQuestionFilter(QObject* parent = nullptr);

    void SetSearch(const QString& text);
    void SetShowFree(bool show);
    void SetProblemsOnly(bool only);
    void SetTyposOnly(bool only);
    // Whether any row is left out now.
    bool Filtering() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_search;  // in its search form
    bool m_showFree = true;
    bool m_problemsOnly = false;
    bool m_typosOnly = false;
    QCollator m_czech;
};

}  // namespace tarnel
