-- Views of the results printouts. Run after the marks views (40_views_marks.sql).

-- Marks-entry status: one row per assignment of a subject of a class in a sequence, with where its
-- marks stand among the attending students (exclu "0") of the class: observation_eleve_en_regle
-- counts only the students whose fees are settled, observation_tous_les_eleves every one of them.
-- Each gives 0 when it counts nobody, -1 when no student of the class has a mark of the
-- assignment, -2 when none of the counted students lacks his mark, and otherwise the number of
-- counted students without a mark. Every column but the counts is grouped on, so that a filter on
-- section, level, class or sequence written in the statement reaches the rows before they are
-- counted; given as bound values, the server counts the whole school first (the marks-entry status
-- counts with statements of its own for that reason).
CREATE VIEW statistiques_saisie_notes AS
SELECT N.id_section AS id_section, N.code AS code_niveau, N.ordre AS ordre_niveau, CF.classe AS code_classe,
       CAST(CF.`sequence` AS SIGNED) AS `sequence`, CF.matiere AS code_matiere, M.lib AS nom_matiere,
       PD.intitule AS intitule_devoir,
       CASE WHEN COUNT(CASE WHEN E.en_regle = '1' THEN 1 END) = 0 THEN 0
            WHEN COUNT(NT.id) = 0 THEN -1
            WHEN COUNT(CASE WHEN E.en_regle = '1' AND NT.id IS NULL THEN 1 END) = 0 THEN -2
            ELSE COUNT(CASE WHEN E.en_regle = '1' AND NT.id IS NULL THEN 1 END) END AS observation_eleve_en_regle,
       CASE WHEN COUNT(E.mat) = 0 THEN 0
            WHEN COUNT(NT.id) = 0 THEN -1
            WHEN COUNT(CASE WHEN E.mat IS NOT NULL AND NT.id IS NULL THEN 1 END) = 0 THEN -2
            ELSE COUNT(CASE WHEN E.mat IS NOT NULL AND NT.id IS NULL THEN 1 END) END AS observation_tous_les_eleves
FROM proportion_devoirs PD
INNER JOIN config_nb_devoir_seq CF ON CF.id = PD.idconfig
INNER JOIN classe C ON C.code = CF.classe
INNER JOIN niveau N ON N.code = C.niv
INNER JOIN matiere M ON M.code = CF.matiere
LEFT JOIN eleve E ON E.idclasse = CF.classe AND E.exclu = '0'
LEFT JOIN note NT ON NT.id_proportion = PD.id AND NT.eleve = E.mat
GROUP BY PD.id, N.id_section, N.code, N.ordre, CF.classe, CAST(CF.`sequence` AS SIGNED), CF.matiere, M.lib, PD.intitule;
