#pragma once

// Makes the exam forms openable: the exams and the series, the candidacies, and the two nominal
// lists of candidates.
void RegisterExamForms();
