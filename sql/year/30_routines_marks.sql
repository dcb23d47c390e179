-- Server routines of the marks: annual mark of a subject, validity of a subject in a term, and
-- the filling of the annual-marks work table. Run after the tables of the year database; the
-- filling reads the view notes_annuelles, created after the routines.

DELIMITER $$

-- Annual mark of a subject from the six sequence marks and their dispense flags, in the order
-- (note1, dispense1, ..., note6, dispense6): the mean of the marks whose flag is "0", unrounded
-- (the one annual mark of a subject: the view and the work table read the same; printouts round);
-- -1 when every sequence is dispensed.
CREATE FUNCTION note_annuelle(n1 DOUBLE, d1 VARCHAR(2), n2 DOUBLE, d2 VARCHAR(2), n3 DOUBLE, d3 VARCHAR(2),
                              n4 DOUBLE, d4 VARCHAR(2), n5 DOUBLE, d5 VARCHAR(2), n6 DOUBLE, d6 VARCHAR(2))
RETURNS DOUBLE
DETERMINISTIC NO SQL
BEGIN
  DECLARE total DOUBLE DEFAULT 0;
  DECLARE nb INT DEFAULT 0;
  IF d1 = '0' AND n1 IS NOT NULL THEN SET total = total + n1; SET nb = nb + 1; END IF;
  IF d2 = '0' AND n2 IS NOT NULL THEN SET total = total + n2; SET nb = nb + 1; END IF;
  IF d3 = '0' AND n3 IS NOT NULL THEN SET total = total + n3; SET nb = nb + 1; END IF;
  IF d4 = '0' AND n4 IS NOT NULL THEN SET total = total + n4; SET nb = nb + 1; END IF;
  IF d5 = '0' AND n5 IS NOT NULL THEN SET total = total + n5; SET nb = nb + 1; END IF;
  IF d6 = '0' AND n6 IS NOT NULL THEN SET total = total + n6; SET nb = nb + 1; END IF;
  IF nb = 0 THEN RETURN -1; END IF;
  RETURN total / nb;
END$$

-- Term mark of a subject from its two sequence marks: their mean when neither is dispensed, the
-- mark of the one that is not, -1 when both are.
CREATE FUNCTION note_trimestre(n1 DOUBLE, d1 VARCHAR(2), n2 DOUBLE, d2 VARCHAR(2))
RETURNS DOUBLE
DETERMINISTIC NO SQL
BEGIN
  IF d1 = '0' AND d2 = '0' THEN RETURN (n1 + n2) / 2; END IF;
  IF d1 = '0' THEN RETURN n1; END IF;
  IF d2 = '0' THEN RETURN n2; END IF;
  RETURN -1;
END$$

-- "1" when the subject counts for the class in the term made of sequences s1 and s2: a student of
-- the class has a sequence mark of the subject in one of them with valide "1".
CREATE FUNCTION is_subject_valid_term(p_matiere VARCHAR(40), p_classe VARCHAR(15), s1 VARCHAR(2), s2 VARCHAR(2))
RETURNS CHAR(1)
READS SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM eleve E STRAIGHT_JOIN notes_sequentielles NS
               ON NS.eleve = E.mat AND NS.matiere = p_matiere AND NS.`sequence` IN (s1, s2)
             WHERE E.idclasse = p_classe AND NS.valide = '1') THEN
    RETURN '1';
  END IF;
  RETURN '0';
END$$

-- Fills NOTES_ANNUELLES_TOUT (created by the caller on the same connection, possibly as a
-- temporary table) with the annual mark of every student in the subject (note_annuelle):
-- the rows of the view notes_annuelles (40_views_marks.sql), students holding the six sequence
-- marks of the subject in their class.
CREATE PROCEDURE CREATE_TABLE_NOTES_ANNUELLES(IN code_matiere VARCHAR(40))
MODIFIES SQL DATA
BEGIN
  INSERT INTO notes_annuelles_tout (note, dispense, valide, matiere, eleve)
  SELECT N.note, N.dispense, N.valide, N.matiere, N.eleve
  FROM notes_annuelles N
  WHERE N.matiere = code_matiere;
END$$

DELIMITER ;
