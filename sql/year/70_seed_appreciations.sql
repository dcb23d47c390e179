-- The appreciation bands a new school year starts with, in French and in English: the words the
-- report cards and the minutes print for a mark. The school sees and changes them in
-- Paramètres > Paramétrer les appréciations des notes et des moyennes. They follow one another from
-- 0 to 20 without a gap; a mark of 20 is "Parfait" in French.
INSERT INTO appreciations (code, libelle, id_langue, inf, sup, inc_sup) VALUES
  ('N', 'Nul', 1, 0, 5, '0'),
  ('TF', 'Très faible', 1, 5, 7, '0'),
  ('F', 'Faible', 1, 7, 8, '0'),
  ('Ins', 'Insuffisant', 1, 8, 9, '0'),
  ('Me', 'Médiocre', 1, 9, 10, '0'),
  ('PA', 'Passable', 1, 10, 12, '0'),
  ('AB', 'Assez bien', 1, 12, 14, '0'),
  ('B', 'Bien', 1, 14, 16, '0'),
  ('TB', 'Très bien', 1, 16, 18, '0'),
  ('Ex', 'Excellent', 1, 18, 20, '0'),
  ('Prf', 'Parfait', 1, 20, 20, '1'),
  ('VW', 'Very weak', 2, 0, 4, '0'),
  ('VP', 'Very poor', 2, 4, 6, '0'),
  ('P', 'Poor', 2, 6, 8, '0'),
  ('BA', 'Below average', 2, 8, 10, '0'),
  ('AVG', 'Average', 2, 10, 12, '0'),
  ('F', 'Fair', 2, 12, 14, '0'),
  ('G', 'Good', 2, 14, 16, '0'),
  ('VG', 'Very good', 2, 16, 18, '0'),
  ('Exc', 'Excellent', 2, 18, 20, '1');
