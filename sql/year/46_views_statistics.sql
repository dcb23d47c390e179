-- The general statistics per class of a period: one row per class (and per sequence or term),
-- with the figures of all attending students (exclu "0", suffix _all or none) and of those whose
-- fees are settled (en_regle "1", suffix _en_regle). The head counts count the attending students
-- of the class, by sex ("M" boys, "F" girls); a student is evaluated when he holds an average of
-- the period (moyenne >= 0, as the school's general average counts them); he has a pass average at
-- or above REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS (10 when absent or not a number), both taken as
-- they print (two decimals, half up: the DOUBLE read through its shortest decimal writing, to 15
-- significant digits, then to hundredths, as the program rounds what it prints). The best,
-- lowest and mean averages are over the evaluated students, NULL when there is none. Every column
-- but the counts is grouped on, so that a filter on section or period reaches the rows first.

CREATE VIEW statistiques_sequentielles AS
SELECT N.id_section AS id_section,
       C.code AS code_classe,
       N.ordre AS ordre_niveau,
       P.`sequence` AS `sequence`,
       COUNT(CASE WHEN E.mat IS NOT NULL THEN 1 END) AS effectif_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS effectif_garcon_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS effectif_fille_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL THEN 1 END) AS nb_eleve_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS nb_garcon_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS nb_fille_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil THEN 1 END) AS nb_moy_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'M' THEN 1 END) AS nb_moy_garcon_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'F' THEN 1 END) AS nb_moy_fille_all,
       COUNT(CASE WHEN E.en_regle = '1' THEN 1 END) AS effectif_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND E.sexe = 'M' THEN 1 END) AS effectif_garcon_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND E.sexe = 'F' THEN 1 END) AS effectif_fille_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL THEN 1 END) AS nb_eleve_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS nb_garcon_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS nb_fille_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil THEN 1 END) AS nb_moy_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'M' THEN 1 END) AS nb_moy_garcon_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'F' THEN 1 END) AS nb_moy_fille_en_regle,
       MAX(M.moyenne) AS max_moy,
       MIN(M.moyenne) AS min_moy,
       AVG(M.moyenne) AS moy_gen,
       MAX(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS max_moy_en_regle,
       MIN(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS min_moy_en_regle,
       AVG(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS moy_gen_en_regle
FROM classe C
INNER JOIN niveau N ON N.code = C.niv
CROSS JOIN (SELECT '1' AS `sequence` UNION ALL SELECT '2' AS `sequence` UNION ALL SELECT '3' AS `sequence` UNION ALL SELECT '4' AS `sequence` UNION ALL SELECT '5' AS `sequence` UNION ALL SELECT '6' AS `sequence`) P
CROSS JOIN (SELECT ROUND(COALESCE(MAX(IF(TRIM(valeur_text) REGEXP '^[0-9]+([.][0-9]+)?$', CAST(TRIM(valeur_text) AS DECIMAL(8, 4)), NULL)), 10), 2) AS seuil
            FROM parametres WHERE nom = 'REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS') S
LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0'
LEFT JOIN moyenne_seq M ON M.eleve = E.mat AND M.`sequence` = P.`sequence` AND M.moyenne >= 0
GROUP BY N.id_section, C.code, N.ordre, P.`sequence`;

CREATE VIEW statistiques_trimestrielles AS
SELECT N.id_section AS id_section,
       C.code AS code_classe,
       N.ordre AS ordre_niveau,
       P.trimestre AS trimestre,
       COUNT(CASE WHEN E.mat IS NOT NULL THEN 1 END) AS effectif_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS effectif_garcon_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS effectif_fille_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL THEN 1 END) AS nb_eleve_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS nb_garcon_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS nb_fille_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil THEN 1 END) AS nb_moy_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'M' THEN 1 END) AS nb_moy_garcon_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'F' THEN 1 END) AS nb_moy_fille_all,
       COUNT(CASE WHEN E.en_regle = '1' THEN 1 END) AS effectif_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND E.sexe = 'M' THEN 1 END) AS effectif_garcon_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND E.sexe = 'F' THEN 1 END) AS effectif_fille_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL THEN 1 END) AS nb_eleve_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS nb_garcon_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS nb_fille_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil THEN 1 END) AS nb_moy_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'M' THEN 1 END) AS nb_moy_garcon_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'F' THEN 1 END) AS nb_moy_fille_en_regle,
       MAX(M.moyenne) AS max_moy,
       MIN(M.moyenne) AS min_moy,
       AVG(M.moyenne) AS moy_gen,
       MAX(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS max_moy_en_regle,
       MIN(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS min_moy_en_regle,
       AVG(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS moy_gen_en_regle
FROM classe C
INNER JOIN niveau N ON N.code = C.niv
CROSS JOIN (SELECT '1' AS trimestre UNION ALL SELECT '2' AS trimestre UNION ALL SELECT '3' AS trimestre) P
CROSS JOIN (SELECT ROUND(COALESCE(MAX(IF(TRIM(valeur_text) REGEXP '^[0-9]+([.][0-9]+)?$', CAST(TRIM(valeur_text) AS DECIMAL(8, 4)), NULL)), 10), 2) AS seuil
            FROM parametres WHERE nom = 'REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS') S
LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0'
LEFT JOIN moyenne_trim M ON M.eleve = E.mat AND M.trimestre = P.trimestre AND M.moyenne >= 0
GROUP BY N.id_section, C.code, N.ordre, P.trimestre;

CREATE VIEW statistiques_annuelles AS
SELECT N.id_section AS id_section,
       C.code AS code_classe,
       N.ordre AS ordre_niveau,
       COUNT(CASE WHEN E.mat IS NOT NULL THEN 1 END) AS effectif_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS effectif_garcon_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS effectif_fille_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL THEN 1 END) AS nb_eleve_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS nb_garcon_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND M.eleve IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS nb_fille_classe_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil THEN 1 END) AS nb_moy_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'M' THEN 1 END) AS nb_moy_garcon_all,
       COUNT(CASE WHEN E.mat IS NOT NULL AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'F' THEN 1 END) AS nb_moy_fille_all,
       COUNT(CASE WHEN E.en_regle = '1' THEN 1 END) AS effectif_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND E.sexe = 'M' THEN 1 END) AS effectif_garcon_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND E.sexe = 'F' THEN 1 END) AS effectif_fille_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL THEN 1 END) AS nb_eleve_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL AND E.sexe = 'M' THEN 1 END) AS nb_garcon_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND M.eleve IS NOT NULL AND E.sexe = 'F' THEN 1 END) AS nb_fille_classe_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil THEN 1 END) AS nb_moy_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'M' THEN 1 END) AS nb_moy_garcon_en_regle,
       COUNT(CASE WHEN E.en_regle = '1' AND ROUND(ROUND(CAST((M.moyenne) AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS((M.moyenne)), 1e-20)))), 2) >= S.seuil AND E.sexe = 'F' THEN 1 END) AS nb_moy_fille_en_regle,
       MAX(M.moyenne) AS max_moy,
       MIN(M.moyenne) AS min_moy,
       AVG(M.moyenne) AS moy_gen,
       MAX(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS max_moy_en_regle,
       MIN(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS min_moy_en_regle,
       AVG(CASE WHEN E.en_regle = '1' THEN M.moyenne END) AS moy_gen_en_regle
FROM classe C
INNER JOIN niveau N ON N.code = C.niv
CROSS JOIN (SELECT ROUND(COALESCE(MAX(IF(TRIM(valeur_text) REGEXP '^[0-9]+([.][0-9]+)?$', CAST(TRIM(valeur_text) AS DECIMAL(8, 4)), NULL)), 10), 2) AS seuil
            FROM parametres WHERE nom = 'REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS') S
LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0'
LEFT JOIN moyenne_an M ON M.eleve = E.mat AND M.moyenne >= 0
GROUP BY N.id_section, C.code, N.ordre;
