#pragma once
// The one fitting rule applied to a whole report.

class TQuickRep;

// Every text of the report stays inside its box by the one rule: a text longer than its box (a long
// name, a typed addressee, the ministry's line of the school block, a long class or subject label, a
// teacher's name) is printed smaller, or on the two lines its box holds, or, when even the smallest
// size cannot hold it, cut with "…"; a text that fits keeps its font. Called once the report is laid
// out.
void TextesDansLeursCases(TQuickRep* rep);
