#pragma once
// Search settings written out in one call, for the tables of search cases.

#include "workspace/editor/EditorAdapter.h"

namespace tw::test {

inline SearchSettings With(bool caseSensitive, bool wholeWords, bool regex, bool forward,
                           SearchSettings::Scope scope, SearchSettings::Origin origin) {
    SearchSettings s;
    s.caseSensitive = caseSensitive;
    s.wholeWords = wholeWords;
    s.regularExpression = regex;
    s.forward = forward;
    s.scope = scope;
    s.origin = origin;
    return s;
}

}  // namespace tw::test
