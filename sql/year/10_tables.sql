-- Permanent tables of a school-year database (bd_YYYY_YYYY).
-- Run inside the new, empty year database. Every object is named in lower case: the server runs
-- with lower_case_table_names=1, so statements may spell the names in any case.
-- Conventions: flags are CHAR(1) "0"/"1", sequences "1".."7" and terms "1".."3" are VARCHAR(2)
-- text, marks, averages, weights and amounts are DOUBLE, matricules are VARCHAR(30).
-- References between tables ("-> table.column" below) are not declared as foreign keys: several
-- of them may legitimately point to nothing (a room or an exam 0 that no row has, rows of other
-- modules of the suite, set-ups of a deleted class), and the program keeps them itself.

-- ---------------------------------------------------------------------------------------------
-- Administration
-- ---------------------------------------------------------------------------------------------

-- Audit journal, append only.
CREATE TABLE journal (
  numero INT NOT NULL AUTO_INCREMENT,
  poste VARCHAR(150) NULL,
  utilisateur VARCHAR(30) NULL,
  `date` DATE NULL,
  heure TIME NULL,
  operation VARCHAR(30) NULL,
  domaine VARCHAR(60) NULL,
  libelle TEXT NULL,
  PRIMARY KEY (numero),
  KEY idx_journal_utilisateur (utilisateur),
  KEY idx_journal_date (`date`, heure)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Keyed settings (types CH, E, R, B, IM, LOV).
CREATE TABLE parametres (
  nom VARCHAR(80) NOT NULL,
  valeur_text TEXT NULL,
  valeur_blob MEDIUMBLOB NULL,
  description VARCHAR(255) NULL,
  type_param VARCHAR(3) NULL,
  display CHAR(1) NULL DEFAULT '1',
  PRIMARY KEY (nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Allowed values of the LOV settings, in insertion order.
CREATE TABLE parametres_values (
  id INT NOT NULL AUTO_INCREMENT,
  nom_parametre VARCHAR(80) NULL,
  valeur VARCHAR(255) NULL,
  PRIMARY KEY (id),
  KEY idx_parametres_values_nom (nom_parametre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The single settings row of the school: identity texts and pictures, report-card settings.
CREATE TABLE configuration (
  id INT NOT NULL AUTO_INCREMENT,
  nom_fr VARCHAR(100) NULL,
  nom_en VARCHAR(100) NULL,
  devise_fr VARCHAR(100) NULL,
  devise_en VARCHAR(100) NULL,
  boite_postale VARCHAR(100) NULL,
  adresse VARCHAR(100) NULL,
  ville VARCHAR(100) NULL,
  region VARCHAR(100) NULL,
  region_en VARCHAR(100) NULL,
  departement VARCHAR(100) NULL,
  departement_en VARCHAR(100) NULL,
  telephone VARCHAR(50) NULL,
  fax VARCHAR(50) NULL,
  localisation VARCHAR(200) NULL,
  prefixe_region VARCHAR(20) NULL,
  prefixe_departement VARCHAR(20) NULL,
  prefixe_qualite_responsable VARCHAR(20) NULL,
  civilite_responsable VARCHAR(20) NULL,
  qualite_responsable VARCHAR(50) NULL,
  nom_responsable VARCHAR(200) NULL,
  prefixe_arrondissement VARCHAR(100) NULL,
  arrondissement VARCHAR(100) NULL,
  code_etablissement VARCHAR(9) NULL,
  code_centre VARCHAR(9) NULL,
  age_min INT NULL,
  age_max INT NULL,
  logo MEDIUMBLOB NULL,
  signature_responsable MEDIUMBLOB NULL,
  min_sequence INT NULL,
  format_bulletin VARCHAR(10) NULL DEFAULT 'Standard',  -- "A4", "Standard" or "Golden"
  logo_bul CHAR(1) NOT NULL DEFAULT '0',
  profil_bul CHAR(1) NOT NULL DEFAULT '0',
  saisir_notes_eleve_enregle CHAR(1) NOT NULL DEFAULT '0',
  appreciation_saction_automatique CHAR(1) NOT NULL DEFAULT '0',
  signature_responsable_sur_bulletin CHAR(1) NOT NULL DEFAULT '0',
  affiche_orientation_sur_bulletin_annuel CHAR(1) NOT NULL DEFAULT '0',
  affiche_nom_enseignant_sur_bulletin CHAR(1) NOT NULL DEFAULT '0',
  rappel_moyenne CHAR(1) NOT NULL DEFAULT '0',        -- "0" sequences, "1" terms, "2" none
  type_rappel_moyenne CHAR(1) NOT NULL DEFAULT '0',   -- "1" recall the ranks too
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- User accounts: pass is the lower-case hex SHA-1 computed by the server.
CREATE TABLE utilisateur (
  login VARCHAR(30) NOT NULL,
  pass CHAR(40) NULL,
  etat CHAR(1) NULL DEFAULT '1',
  nom VARCHAR(100) NULL,
  is_enseignant CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (login)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Granted right codes. Other modules of the suite write here too and a code may occur twice,
-- so the rows carry a key of their own.
CREATE TABLE droits (
  id INT NOT NULL AUTO_INCREMENT,
  utilisateur VARCHAR(30) NULL,
  droit VARCHAR(64) NULL,
  PRIMARY KEY (id),
  KEY idx_droits_utilisateur (utilisateur)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- School structure
-- ---------------------------------------------------------------------------------------------

-- Teaching languages: code "FR" or "EN" chooses the language of printed documents.
CREATE TABLE langue (
  id INT NOT NULL AUTO_INCREMENT,
  code VARCHAR(10) NOT NULL,
  libelle VARCHAR(60) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_langue_code (code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Sections (teaching streams).
CREATE TABLE section (
  id INT NOT NULL AUTO_INCREMENT,
  code VARCHAR(20) NOT NULL,
  libelle VARCHAR(60) NULL,
  id_langue INT NULL,                   -- -> langue.id
  -- The label as the forms compare it (spaces removed, letters in upper case; empty: none): one section
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_libelle VARBINARY(240) AS (NULLIF(UPPER(REPLACE(libelle, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (id),
  UNIQUE KEY uq_section_code (code),
  UNIQUE KEY uq_section_libelle (cle_libelle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Official exams.
CREATE TABLE examens (
  num INT NOT NULL AUTO_INCREMENT,
  nom VARCHAR(60) NULL,
  -- The name as the forms compare it (spaces removed, letters in upper case; empty: none): one exam
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_nom VARBINARY(240) AS (NULLIF(UPPER(REPLACE(nom, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (num),
  UNIQUE KEY uq_examens_nom (cle_nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Series (tracks) of exams and classes.
CREATE TABLE series (
  num INT NOT NULL AUTO_INCREMENT,
  nom VARCHAR(60) NULL,
  -- The name as the forms compare it (spaces removed, letters in upper case; empty: none): one series
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_nom VARBINARY(240) AS (NULLIF(UPPER(REPLACE(nom, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (num),
  UNIQUE KEY uq_series_nom (cle_nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Series offered by an exam.
CREATE TABLE examens_series (
  num_examen INT NOT NULL,              -- -> examens.num
  num_serie INT NOT NULL,               -- -> series.num
  PRIMARY KEY (num_examen, num_serie),
  KEY idx_examens_series_serie (num_serie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Levels with their promotion and discipline thresholds (NULL = no limit).
CREATE TABLE niveau (
  code VARCHAR(10) NOT NULL,
  nom VARCHAR(40) NULL,
  ordre INT NULL,
  id_section INT NULL,                  -- -> section.id
  examen INT NULL,                      -- -> examens.num, NULL or 0 = none
  ex_req_pro CHAR(1) NOT NULL DEFAULT '0',
  avertissement_max INT NULL,
  retard_max INT NULL,
  absence_max INT NULL,
  blame_max INT NULL,
  consigne_max INT NULL,
  exclusion_temp_max INT NULL,
  retenue_max INT NULL,
  age_max INT NULL,
  moyenne_min DOUBLE NULL,
  moyenne_min_admi DOUBLE NULL,
  versement_min DOUBLE NULL,
  -- The name as the level editor compares names (spaces removed, letters in upper case): one level
  -- per name. Hidden from SELECT * and from an INSERT without a column list.
  cle_nom VARBINARY(160) AS (UPPER(REPLACE(nom, ' ', ''))) PERSISTENT INVISIBLE,
  PRIMARY KEY (code),
  UNIQUE KEY uq_niveau_nom (cle_nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rooms.
CREATE TABLE salle (
  id INT NOT NULL AUTO_INCREMENT,
  nom VARCHAR(40) NULL,
  description VARCHAR(255) NULL,
  capacite INT NULL,
  -- The name as the forms compare it (spaces removed, letters in upper case; empty: none): one room
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_nom VARBINARY(160) AS (NULLIF(UPPER(REPLACE(nom, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (id),
  UNIQUE KEY uq_salle_nom (cle_nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Classes.
CREATE TABLE classe (
  code VARCHAR(15) NOT NULL,
  lib VARCHAR(40) NULL,
  niv VARCHAR(10) NULL,                 -- -> niveau.code
  id_langue INT NULL,                   -- -> langue.id
  serie INT NULL,                       -- -> series.num
  id_salle INT NULL,                    -- -> salle.id (may match no row)
  min_coefficient DOUBLE NULL,          -- NULL = rule off
  prof_titulaire VARCHAR(30) NULL,      -- -> personnel.mat
  effectif INT NOT NULL DEFAULT 0,
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Timetabled lessons of a class (timetable module).
CREATE TABLE classe_lecon (
  id INT NOT NULL AUTO_INCREMENT,
  code_classe VARCHAR(15) NULL,
  id_salle INT NULL,
  matricule_enseignant VARCHAR(30) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Lessons (timetable module).
CREATE TABLE lecon (
  id INT NOT NULL AUTO_INCREMENT,
  id_departement INT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Subjects.
CREATE TABLE matiere (
  code VARCHAR(40) NOT NULL,
  lib VARCHAR(40) NULL,
  -- The label as the forms compare it (spaces removed, letters in upper case; empty: none): one subject
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_lib VARBINARY(160) AS (NULLIF(UPPER(REPLACE(lib, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (code),
  UNIQUE KEY uq_matiere_lib (cle_lib)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Subjects taught in a class.
CREATE TABLE classe_matiere (
  num INT NOT NULL AUTO_INCREMENT,
  classe VARCHAR(15) NOT NULL,          -- -> classe.code
  matiere VARCHAR(40) NOT NULL,         -- -> matiere.code
  enseignant VARCHAR(30) NULL,          -- -> personnel.mat
  coefficient DOUBLE NULL,
  groupe INT NULL,                      -- 1, 2 or 3
  id_langue INT NULL,                   -- -> langue.id
  PRIMARY KEY (num),
  UNIQUE KEY uq_classe_matiere (classe, matiere)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Subjects of a class entered for an exam session.
CREATE TABLE subject_registration (
  id INT NOT NULL AUTO_INCREMENT,
  id_classe_matiere INT NULL,           -- -> classe_matiere.num
  id_exam_session INT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staff departments.
CREATE TABLE departement (
  num INT NOT NULL AUTO_INCREMENT,
  nom VARCHAR(40) NULL,
  animateur_pedagogique VARCHAR(30) NULL,  -- -> personnel.mat
  -- The name as the forms compare it (spaces removed, letters in upper case; empty: none): one department
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_nom VARBINARY(160) AS (NULLIF(UPPER(REPLACE(nom, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (num),
  UNIQUE KEY uq_departement_nom (cle_nom)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Civil-service grades.
CREATE TABLE grade (
  id INT NOT NULL AUTO_INCREMENT,
  code VARCHAR(40) NULL,
  intitule VARCHAR(100) NULL,
  volume_horaire_hebdomadaire INT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staff functions.
CREATE TABLE fonction (
  id INT NOT NULL AUTO_INCREMENT,
  code VARCHAR(10) NULL,
  nom VARCHAR(120) NULL,
  description VARCHAR(255) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- People
-- ---------------------------------------------------------------------------------------------

-- Every person, student or staff: the matricule is unique over both.
CREATE TABLE personne (
  mat VARCHAR(30) NOT NULL,
  nom VARCHAR(60) NULL,
  pnom VARCHAR(60) NULL,
  nat VARCHAR(30) NULL,
  tel VARCHAR(30) NULL,
  adr TEXT NULL,
  typ VARCHAR(20) NULL,                 -- "élève" or "personnel"
  PRIMARY KEY (mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staff records.
CREATE TABLE personnel (
  mat VARCHAR(30) NOT NULL,             -- -> personne.mat
  civilite VARCHAR(20) NULL,
  stat VARCHAR(20) NULL,
  niv VARCHAR(40) NULL,
  spec VARCHAR(50) NULL,
  dept INT NULL,                        -- -> departement.num
  cni VARCHAR(12) NULL,
  id_fonction INT NULL,                 -- -> fonction.id
  id_grade INT NULL,                    -- -> grade.id
  date_naissance DATE NULL,
  diplome VARCHAR(40) NULL,
  matricule_professionnel VARCHAR(12) NULL,
  date_entree_administration DATE NULL,
  date_nomination DATE NULL,
  date_prise_service DATE NULL,
  situation_matrimoniale VARCHAR(20) NULL,
  PRIMARY KEY (mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Students of the year.
CREATE TABLE eleve (
  mat VARCHAR(30) NOT NULL,             -- -> personne.mat
  mat_nationnal VARCHAR(40) NULL,
  pere VARCHAR(60) NULL,
  mere VARCHAR(60) NULL,
  tuteur VARCHAR(60) NULL,
  dnais DATE NULL,
  lnais VARCHAR(60) NULL,
  sexe CHAR(1) NULL,                    -- "M" or "F"
  idclasse VARCHAR(15) NULL,            -- -> classe.code
  enregistre_par VARCHAR(30) NULL,
  redoublant CHAR(1) NOT NULL DEFAULT '0',
  en_regle CHAR(1) NOT NULL DEFAULT '0',
  montant_verse DOUBLE NOT NULL DEFAULT 0,
  exclu CHAR(1) NOT NULL DEFAULT '0',   -- "0" attending, "1" excluded, "2" suspended
  orientation_serie INT NULL,           -- -> series.num
  -- The national matricule as the forms compare it (spaces removed, letters in upper case; empty: none): one student
  -- per value. Hidden from SELECT * and from an INSERT without a column list.
  cle_mat_nationnal VARBINARY(160) AS (NULLIF(UPPER(REPLACE(mat_nationnal, ' ', '')), '')) PERSISTENT INVISIBLE,
  PRIMARY KEY (mat),
  KEY idx_eleve_mat_nationnal (mat_nationnal),
  KEY idx_eleve_idclasse (idclasse),
  UNIQUE KEY uq_eleve_mat_nationnal (cle_mat_nationnal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Pictures (BMP) of students and staff, at most one per person.
CREATE TABLE photos (
  matricule VARCHAR(30) NOT NULL,
  photo MEDIUMBLOB NULL,
  PRIMARY KEY (matricule)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Matricule formats per scope: level "0" school, "1" section, "2" level, "3" class.
CREATE TABLE generation_matricule (
  id INT NOT NULL AUTO_INCREMENT,
  prefixe VARCHAR(20) NULL,
  infixe VARCHAR(20) NULL,
  suffixe VARCHAR(20) NULL,
  prefixe_min INT NULL,
  prefixe_max INT NULL,
  infixe_min INT NULL,
  infixe_max INT NULL,
  suffixe_min INT NULL,
  suffixe_max INT NULL,
  prefixe_char CHAR(1) NULL,
  infixe_char CHAR(1) NULL,
  suffixe_char CHAR(1) NULL,
  suffixe_serie CHAR(1) NULL,
  `level` CHAR(1) NOT NULL,
  code_entite VARCHAR(40) NOT NULL,     -- "####" for the school
  PRIMARY KEY (id),
  UNIQUE KEY uq_generation_matricule_scope (`level`, code_entite)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- Marks, averages and decisions
-- ---------------------------------------------------------------------------------------------

-- Evaluation set-up of a subject of a class for one sequence.
CREATE TABLE config_nb_devoir_seq (
  id INT NOT NULL AUTO_INCREMENT,
  classe VARCHAR(15) NOT NULL,
  matiere VARCHAR(40) NOT NULL,
  `sequence` VARCHAR(2) NOT NULL,
  nb_devoirs INT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_config_nb_devoir_seq (classe, matiere, `sequence`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Assignments of a set-up: titles unique per set-up, case ignored (by the column collation).
CREATE TABLE proportion_devoirs (
  id INT NOT NULL AUTO_INCREMENT,
  intitule VARCHAR(100) NOT NULL,
  proportion DOUBLE NULL,
  idconfig INT NOT NULL,                -- -> config_nb_devoir_seq.id
  PRIMARY KEY (id),
  UNIQUE KEY uq_proportion_devoirs_titre (idconfig, intitule)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The mark of one student for one assignment (-1 with weight 0 = dispensed).
CREATE TABLE note (
  id INT NOT NULL AUTO_INCREMENT,
  eleve VARCHAR(30) NOT NULL,
  note DOUBLE NULL,
  id_proportion INT NOT NULL,           -- -> proportion_devoirs.id
  proportion DOUBLE NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_note_eleve_devoir (eleve, id_proportion),
  KEY idx_note_proportion (id_proportion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Sequence mark of a student in a subject.
CREATE TABLE notes_sequentielles (
  eleve VARCHAR(30) NOT NULL,
  matiere VARCHAR(40) NOT NULL,
  `sequence` VARCHAR(2) NOT NULL,
  note DOUBLE NULL,
  dispense CHAR(1) NOT NULL DEFAULT '0',
  valide CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (eleve, matiere, `sequence`),
  KEY idx_notes_sequentielles_matiere (matiere, `sequence`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- General averages: moyenne -1 = no average, classe = ranked flag.
CREATE TABLE moyenne_seq (
  eleve VARCHAR(30) NOT NULL,
  `sequence` VARCHAR(2) NOT NULL,
  moyenne DOUBLE NULL,
  classe CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (eleve, `sequence`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE moyenne_trim (
  eleve VARCHAR(30) NOT NULL,
  trimestre VARCHAR(2) NOT NULL,
  moyenne DOUBLE NULL,
  classe CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (eleve, trimestre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE moyenne_an (
  eleve VARCHAR(30) NOT NULL,
  moyenne DOUBLE NULL,
  classe CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- End-of-year decision per student.
CREATE TABLE decision (
  mat VARCHAR(30) NOT NULL,
  decision VARCHAR(255) NULL,
  motif VARCHAR(255) NULL,
  moyenne DOUBLE NULL,
  PRIMARY KEY (mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Averages per evaluation (kept for other modules, readers use the view moyennes_evaluation).
CREATE TABLE moyenne_evaluation (
  id INT NOT NULL AUTO_INCREMENT,
  matricule_eleve VARCHAR(30) NULL,
  evaluation VARCHAR(100) NULL,
  `sequence` VARCHAR(2) NULL,
  moyenne DOUBLE NULL,
  PRIMARY KEY (id),
  KEY idx_moyenne_evaluation_eleve (matricule_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Mark-change log.
CREATE TABLE modifications_notes (
  id INT NOT NULL AUTO_INCREMENT,
  id_note INT NULL,                     -- -> note.id
  ancienne_note DOUBLE NULL,
  nouvelle_note DOUBLE NULL,
  login_initiateur VARCHAR(30) NULL,
  date_operation DATETIME NULL,
  poste_de_travail VARCHAR(150) NULL,
  PRIMARY KEY (id),
  KEY idx_modifications_notes_note (id_note)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Competence text per subject of a class and period: typesession "0" sequence, "1" term,
-- "2" year (session NULL).
CREATE TABLE competences (
  id INT NOT NULL AUTO_INCREMENT,
  id_classe_matiere INT NOT NULL,       -- -> classe_matiere.num
  typesession CHAR(1) NOT NULL,
  session VARCHAR(2) NULL,
  lib_competence VARCHAR(255) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_competences_periode (id_classe_matiere, typesession, session)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Appreciation bands per language: inf <= m and (m <= sup when inc_sup = "1", else m < sup).
CREATE TABLE appreciations (
  id INT NOT NULL AUTO_INCREMENT,
  code VARCHAR(20) NULL,
  libelle VARCHAR(100) NULL,
  id_langue INT NULL,                   -- -> langue.id
  inf DOUBLE NULL,
  sup DOUBLE NULL,
  inc_sup CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Grade letters per language, same band rule.
CREATE TABLE cotes (
  id INT NOT NULL AUTO_INCREMENT,
  cote VARCHAR(10) NULL,
  id_langue INT NULL,                   -- -> langue.id
  inf DOUBLE NULL,
  sup DOUBLE NULL,
  inc_sup CHAR(1) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- Discipline and exams
-- ---------------------------------------------------------------------------------------------

-- Absence hours per student and sequence.
CREATE TABLE absenceelv (
  num INT NOT NULL AUTO_INCREMENT,
  heures INT NULL,
  justifie INT NULL,
  eleve VARCHAR(30) NOT NULL,
  `sequence` VARCHAR(2) NOT NULL,
  PRIMARY KEY (num),
  UNIQUE KEY uq_absenceelv_eleve_sequence (eleve, `sequence`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Sanctions per student and sequence.
CREATE TABLE sanction (
  num INT NOT NULL AUTO_INCREMENT,
  typ VARCHAR(40) NULL,
  eleve VARCHAR(30) NULL,
  `sequence` VARCHAR(2) NULL,
  nbjours INT NULL,
  motif TEXT NULL,
  PRIMARY KEY (num),
  KEY idx_sanction_eleve_typ (eleve, typ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Waivers granted to a student: session "7" = the whole year.
CREATE TABLE derogation (
  num INT NOT NULL AUTO_INCREMENT,
  eleve VARCHAR(30) NOT NULL,
  type VARCHAR(40) NOT NULL,
  session VARCHAR(2) NOT NULL,
  motif TEXT NULL,
  `date` DATETIME NULL,
  valeur VARCHAR(10) NULL,
  PRIMARY KEY (num),
  UNIQUE KEY uq_derogation (eleve, type, session)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Exam candidacies, one per student.
CREATE TABLE eleve_examen (
  id INT NOT NULL AUTO_INCREMENT,
  mat_eleve VARCHAR(30) NOT NULL,
  num_examen INT NULL,                  -- -> examens.num
  num_serie INT NULL,                   -- -> series.num
  eps CHAR(1) NULL,                     -- "A" fit, "I" unfit
  epreuve_facultative1 VARCHAR(3) NOT NULL DEFAULT '',
  epreuve_facultative2 CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  UNIQUE KEY uq_eleve_examen_eleve (mat_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- Fees (kept by the fees module of the suite, read here, instalments given to new students)
-- ---------------------------------------------------------------------------------------------

CREATE TABLE frais (
  id INT NOT NULL AUTO_INCREMENT,
  libelle VARCHAR(100) NULL,
  montant DOUBLE NULL,
  priorite INT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE frais_niveau (
  id INT NOT NULL AUTO_INCREMENT,
  id_frais INT NULL,                    -- -> frais.id
  code_niveau VARCHAR(10) NULL,         -- -> niveau.code
  etat CHAR(1) NULL,                    -- "V" validated
  optionnel CHAR(1) NULL,               -- "0" compulsory
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tranche (
  id INT NOT NULL AUTO_INCREMENT,
  id_frais INT NULL,                    -- -> frais.id
  montant DOUBLE NULL,
  date_limite_payement DATE NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tranche_eleve (
  id INT NOT NULL AUTO_INCREMENT,
  id_tranche INT NULL,                  -- -> tranche.id
  mat_eleve VARCHAR(30) NULL,
  montant DOUBLE NULL,
  etat CHAR(1) NULL,
  PRIMARY KEY (id),
  KEY idx_tranche_eleve_mat (mat_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE versement (
  id INT NOT NULL AUTO_INCREMENT,
  montant DOUBLE NULL,
  id_tranche_eleve INT NULL,            -- -> tranche_eleve.id
  numero_recu VARCHAR(20) NULL,         -- -> recu.numero
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE recu (
  numero VARCHAR(20) NOT NULL,
  mat_eleve VARCHAR(30) NULL,
  etat CHAR(1) NULL,                    -- "V" valid
  montant_du_versement DOUBLE NULL,
  PRIMARY KEY (numero)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE recu_frais (
  id INT NOT NULL AUTO_INCREMENT,
  numero_recu VARCHAR(20) NULL,         -- -> recu.numero
  id_frais_niveau INT NULL,             -- -> frais_niveau.id
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE reduction_frais (
  id INT NOT NULL AUTO_INCREMENT,
  montant DOUBLE NULL,
  mat_eleve VARCHAR(30) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE auth_frais (
  id_frais INT NOT NULL,                -- -> frais.id
  login_utilisateur VARCHAR(30) NOT NULL,  -- -> utilisateur.login
  PRIMARY KEY (id_frais, login_utilisateur)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- Other modules of the suite
-- ---------------------------------------------------------------------------------------------

-- Messages of the SMS module: only the student link is used here.
CREATE TABLE sms (
  id INT NOT NULL AUTO_INCREMENT,
  mat_eleve VARCHAR(30) NULL,
  PRIMARY KEY (id),
  KEY idx_sms_mat_eleve (mat_eleve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------------
-- Guards between workstations
-- ---------------------------------------------------------------------------------------------

-- One row per guarded row of another table (nom_table: that table, cle: its key as text), written
-- (n counts the writes) by every write that must not outlive that row (a save of a student's rows,
-- a candidacy of an exam, the marks of an assignment, a class of a level...) and by the deletion
-- of that row, in the same transaction as what they guard. A replicated cluster settles two
-- transactions of two nodes by the rows they write, not by the rows they lock: the one of the two
-- that commits last then fails, runs again and finds the row gone. The program also creates it
-- in a year database made before it existed, the first time it writes there.
CREATE TABLE verrou_ligne (
  nom_table VARCHAR(30) NOT NULL,
  cle VARCHAR(60) NOT NULL,
  n INT NOT NULL DEFAULT 0,
  PRIMARY KEY (nom_table, cle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The guards of the rows a save depends on (VerrouLignes.h): on a node of a cluster, a save writes,
-- then deletes in the same transaction, one row per parent row (its student, class, level, exam),
-- named by a real foreign key, so that the cluster certifies the save against the parent's deletion
-- and never against another save of the same parent. jeton names the connection. No row stays.
CREATE TABLE garde_eleve (
  jeton CHAR(16) NOT NULL,
  mat VARCHAR(30) NOT NULL,
  PRIMARY KEY (jeton, mat),
  KEY idx_garde_eleve_mat (mat),
  CONSTRAINT fk_garde_eleve FOREIGN KEY (mat) REFERENCES eleve (mat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE garde_classe (
  jeton CHAR(16) NOT NULL,
  code VARCHAR(15) NOT NULL,
  PRIMARY KEY (jeton, code),
  KEY idx_garde_classe_code (code),
  CONSTRAINT fk_garde_classe FOREIGN KEY (code) REFERENCES classe (code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE garde_niveau (
  jeton CHAR(16) NOT NULL,
  code VARCHAR(10) NOT NULL,
  PRIMARY KEY (jeton, code),
  KEY idx_garde_niveau_code (code),
  CONSTRAINT fk_garde_niveau FOREIGN KEY (code) REFERENCES niveau (code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE garde_examen (
  jeton CHAR(16) NOT NULL,
  num INT NOT NULL,
  PRIMARY KEY (jeton, num),
  KEY idx_garde_examen_num (num),
  CONSTRAINT fk_garde_examen FOREIGN KEY (num) REFERENCES examens (num)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
