-- The school years: one row per year, exactly one of them active.
CREATE TABLE IF NOT EXISTS annee_scolaire (
  code VARCHAR(9) NOT NULL,
  active CHAR(1) NOT NULL DEFAULT '0',
  date_debut DATE NULL,
  date_fin DATE NULL,
  nom_etablissement VARCHAR(100) NULL,
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
