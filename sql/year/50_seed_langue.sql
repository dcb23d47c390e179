-- The two languages of printed documents: every caption follows the class language FR or EN.
INSERT INTO langue (code, libelle) VALUES ('FR', 'Français'), ('EN', 'English');
