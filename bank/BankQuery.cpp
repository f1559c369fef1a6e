// The query read in one pass over its characters, then written as FTS5 strings joined by
// operators of our own.
#include "BankQuery.h"

#include <set>

#include "CompilerBugs.h"
#include "Cp1250.h"
#include "SearchWords.h"

namespace tarnel {

namespace {

// A part of the query between spaces or quotes, as typed.
struct TPiece {
    std::string text;
    bool quoted = false;
};

std::vector<TPiece> PiecesOf(std::string_view utf8) {
    std::vector<TPiece> pieces;
    TPiece piece;
    const auto flush = [&] {
        if (!piece.text.empty()) {
            pieces.push_back(piece);
        }
        piece.text.clear();
    };
    bool inQuotes = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Straight quotes and the Czech ones („…“) alike; an open quote lasts to the end.
        const bool quote = utf8[i] == '"' || utf8.substr(i).starts_with("\xE2\x80\x9E") ||
                           utf8.substr(i).starts_with("\xE2\x80\x9C");
        if (quote) {
            flush();
            inQuotes = !inQuotes;
            piece.quoted = inQuotes;
            i += utf8[i] == '"' ? 0 : 2;
            continue;
        }
        if (!inQuotes && (utf8[i] == ' ' || utf8[i] == '\t')) {
            flush();
            continue;
        }
        piece.text += utf8[i];
    }
    flush();
    return pieces;
}

// The words of a piece typed, each with its search form.
std::vector<TBankQuery::TWord> WordsOf(std::string_view utf8) {
    std::vector<TBankQuery::TWord> words;
    for (const TSearchWord& word : SearchWordsOf(Utf8ToCp1250(utf8, ' '))) {
        words.push_back({Cp1250ToUtf8(word.written), word.folded});
    }
    return words;
}

// An FTS5 string: the index's words are ASCII letters and digits, which need no escaping; the
// quotes keep a word such as "and" or "near" from being read as an operator.
std::string Quoted(const std::string& folded) {
    return "\"" + folded + "\"";
}

// The other forms a word typed stands for: its stems, as the index holds them beside the words
// (a stem that folds to more than one word stands for none).
std::set<std::string> OtherForms(const TBankQuery::TWord& word, const TStemsOf& stemsOf) {
    std::set<std::string> forms;
    if (stemsOf) {
        for (const std::string& stem : stemsOf(word.typed)) {
            const std::string folded = FoldedForSearch(stem);
            if (!folded.empty() && folded.find(' ') == std::string::npos && folded != word.folded) {
                forms.insert(folded);
            }
        }
    }
    return forms;
}

// A word as FTS5 is to find it, `prefix` as its beginning, or as one of its other forms.
std::string WordMatch(const TBankQuery::TWord& word, const TStemsOf& stemsOf, bool prefix) {
    std::string match = Quoted(word.folded) + (prefix ? "*" : "");
    for (const std::string& form : OtherForms(word, stemsOf)) {
        match += " OR " + Quoted(form);
    }
    return match;
}

}  // namespace

TBankQuery ReadBankQuery(std::string_view utf8) {
    TBankQuery query;
    for (const TPiece& piece : PiecesOf(utf8)) {
        if (piece.quoted) {
            if (std::vector<TBankQuery::TWord> words = WordsOf(piece.text); !words.empty()) {
                query.wanted.push_back(std::move(words));
            }
            continue;
        }
        // "-slovo" leaves the word out; a dash elsewhere ("česko-slovenský") parts words.
        const bool unwanted = piece.text.starts_with('-');
        for (TBankQuery::TWord& word : WordsOf(piece.text)) {
            if (unwanted) {
                query.unwanted.push_back(std::move(word));
            } else {
                query.wanted.push_back({std::move(word)});
            }
        }
    }
    return query;
}

TARNEL_GCC_BUG_105329_BEGIN
std::string MatchExpression(const TBankQuery& query, const TStemsOf& stemsOf) {
    if (query.Empty()) {
        return {};
    }
    std::string expression;
    for (const std::vector<TBankQuery::TWord>& wanted : query.wanted) {
        std::string match;
        if (wanted.size() == 1) {
            match = "(" + WordMatch(wanted.front(), stemsOf, true) + ")";
        } else {
            std::string phrase;
            for (const TBankQuery::TWord& word : wanted) {
                phrase += (phrase.empty() ? "" : " ") + word.folded;
            }
            match = Quoted(phrase);
        }
        expression += (expression.empty() ? "" : " AND ") + match;
    }
    if (!query.unwanted.empty()) {
        std::string unwanted;
        for (const TBankQuery::TWord& word : query.unwanted) {
            // The word itself, or any form of it.
            unwanted += (unwanted.empty() ? "" : " OR ") + WordMatch(word, stemsOf, false);
        }
        expression = "(" + expression + ") NOT (" + unwanted + ")";
    }
    return expression;
}
TARNEL_GCC_BUG_105329_END

}  // namespace tarnel
