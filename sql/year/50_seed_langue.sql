-- The two languages of printed documents: every caption follows the class language FR or EN.
-- Their ids are given: a server of a cluster steps AUTO_INCREMENT by the number of nodes.
INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français'), (2, 'EN', 'English');
