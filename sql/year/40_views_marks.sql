-- Views of the marks read by the report cards, the minutes and the averages. Run after the
-- routines (30_routines_marks.sql). Flags are "0"/"1"; a mark of -1 is no mark.

-- Annual marks: one row per student and subject of his current class holding the six sequence
-- marks of the subject. note = mean of the sequence marks not dispensed (-1 when none);
-- dispense "1" when the six are dispensed; valide "0" when the subject counted in no sequence.
CREATE VIEW notes_annuelles AS
SELECT A.eleve, A.matiere, M.classe, M.coefficient, M.groupe,
       note_annuelle(A.note, A.dispense, B.note, B.dispense, C.note, C.dispense,
                     D.note, D.dispense, E.note, E.dispense, F.note, F.dispense) AS note,
       IF(A.dispense = '1' AND B.dispense = '1' AND C.dispense = '1' AND D.dispense = '1'
          AND E.dispense = '1' AND F.dispense = '1', '1', '0') AS dispense,
       IF(A.valide = '0' AND B.valide = '0' AND C.valide = '0' AND D.valide = '0'
          AND E.valide = '0' AND F.valide = '0', '0', '1') AS valide,
       A.note AS note1, B.note AS note2, C.note AS note3, D.note AS note4, E.note AS note5, F.note AS note6,
       A.dispense AS dispense1, B.dispense AS dispense2, C.dispense AS dispense3,
       D.dispense AS dispense4, E.dispense AS dispense5, F.dispense AS dispense6
FROM notes_sequentielles A
INNER JOIN notes_sequentielles B ON B.eleve = A.eleve AND B.matiere = A.matiere AND B.`sequence` = '2'
INNER JOIN notes_sequentielles C ON C.eleve = A.eleve AND C.matiere = A.matiere AND C.`sequence` = '3'
INNER JOIN notes_sequentielles D ON D.eleve = A.eleve AND D.matiere = A.matiere AND D.`sequence` = '4'
INNER JOIN notes_sequentielles E ON E.eleve = A.eleve AND E.matiere = A.matiere AND E.`sequence` = '5'
INNER JOIN notes_sequentielles F ON F.eleve = A.eleve AND F.matiere = A.matiere AND F.`sequence` = '6'
INNER JOIN eleve S ON S.mat = A.eleve
INNER JOIN classe_matiere M ON M.classe = S.idclasse AND M.matiere = A.matiere
WHERE A.`sequence` = '1';

-- Annual marks from the three term marks (term mark: mean of its two sequence marks, the one not
-- dispensed, -1 when both are), over the six sequence marks of notes_annuelles. note = mean of the
-- term marks not dispensed, -1 when none.
CREATE VIEW notes_annuelles_trim AS
SELECT N.eleve, N.matiere, N.classe, N.coefficient, N.groupe,
       note_annuelle(note_trimestre(N.note1, N.dispense1, N.note2, N.dispense2),
                     IF(N.dispense1 = '1' AND N.dispense2 = '1', '1', '0'),
                     note_trimestre(N.note3, N.dispense3, N.note4, N.dispense4),
                     IF(N.dispense3 = '1' AND N.dispense4 = '1', '1', '0'),
                     note_trimestre(N.note5, N.dispense5, N.note6, N.dispense6),
                     IF(N.dispense5 = '1' AND N.dispense6 = '1', '1', '0'),
                     NULL, '1', NULL, '1', NULL, '1') AS note,
       N.dispense, N.valide,
       note_trimestre(N.note1, N.dispense1, N.note2, N.dispense2) AS note1,
       note_trimestre(N.note3, N.dispense3, N.note4, N.dispense4) AS note2,
       note_trimestre(N.note5, N.dispense5, N.note6, N.dispense6) AS note3,
       IF(N.dispense1 = '1' AND N.dispense2 = '1', '1', '0') AS dispense1,
       IF(N.dispense3 = '1' AND N.dispense4 = '1', '1', '0') AS dispense2,
       IF(N.dispense5 = '1' AND N.dispense6 = '1', '1', '0') AS dispense3
FROM notes_annuelles N;

-- Term marks of the three terms, each from its two sequence marks as above: one row per student,
-- subject of his class and term.
CREATE VIEW notes_trimestrielles AS
SELECT S1.eleve, S1.matiere, M.classe, M.coefficient, M.groupe, T.trimestre,
       S1.`sequence` AS seq1, S2.`sequence` AS seq2,
       S1.note AS note1, S2.note AS note2, S1.dispense AS dispense1, S2.dispense AS dispense2,
       note_trimestre(S1.note, S1.dispense, S2.note, S2.dispense) AS note,
       IF(S1.dispense = '1' AND S2.dispense = '1', '1', '0') AS dispense,
       IF(S1.valide = '0' AND S2.valide = '0', '0', '1') AS valide
FROM (SELECT '1' AS trimestre, '1' AS s1, '2' AS s2 UNION ALL SELECT '2', '3', '4' UNION ALL SELECT '3', '5', '6') T
INNER JOIN notes_sequentielles S1 ON S1.`sequence` = T.s1
INNER JOIN notes_sequentielles S2 ON S2.eleve = S1.eleve AND S2.matiere = S1.matiere AND S2.`sequence` = T.s2
INNER JOIN eleve E ON E.mat = S1.eleve
INNER JOIN classe_matiere M ON M.classe = E.idclasse AND M.matiere = S1.matiere;

-- Average of a student over the subjects of his class for one evaluation title of a sequence:
-- sum of mark x subject coefficient over the counted marks (mark >= 0, weight > 0) divided by
-- the sum of their coefficients; -1 when no mark counts.
CREATE VIEW moyennes_evaluation AS
SELECT N.eleve AS matricule_eleve, P.intitule AS evaluation, C.`sequence` AS `sequence`,
       COALESCE(SUM(IF(N.note >= 0 AND N.proportion > 0, N.note * CM.coefficient, NULL))
                / NULLIF(SUM(IF(N.note >= 0 AND N.proportion > 0, CM.coefficient, NULL)), 0), -1) AS moyenne
FROM note N
INNER JOIN proportion_devoirs P ON P.id = N.id_proportion
INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig
INNER JOIN eleve E ON E.mat = N.eleve AND E.idclasse = C.classe
INNER JOIN classe_matiere CM ON CM.classe = C.classe AND CM.matiere = C.matiere
GROUP BY N.eleve, P.intitule, C.`sequence`;
