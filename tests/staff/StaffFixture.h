#pragma once
// A school year with departments, grades, functions and four staff members, the user "admin"
// holding the staff right, and helpers to write picture files and read PDF files back.

#include "DbTest.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "StructureMenu.h"
#include "TQDataModuleU.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

class StaffTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        MenuRegistry::Clear();
        RegisterStructureForms();
        Session().Droits = {QStringLiteral("GESTION_PERSONNEL")};
        Prefixe = Year.mid(7, 2);
        Exec(QString(QStringLiteral(
            "INSERT INTO departement(num, nom) VALUES (1, 'Sciences'), (2, 'Lettres'), (3, 'Sport');"
            "INSERT INTO grade(id, code, intitule, volume_horaire_hebdomadaire) VALUES "
            "(1, 'PLEG', 'Professeur de lycée', 18), (2, 'PCEG', 'Professeur de collège', 20);"
            "INSERT INTO fonction(id, code, nom, description) VALUES (1, 'ENS', 'Enseignant', NULL), (2, 'CEN', 'Censeur', 'Suivi');"
            "INSERT INTO personne(mat, nom, pnom, nat, tel, adr, typ) VALUES "
            "('##A01', 'MBARGA', 'Jean Paul', 'Camerounaise', '699', 'Yaoundé', 'personnel'),"
            "('##A02', 'N''DIAYE', 'Awa', 'Sénégalaise', '677', 'Dakar', 'personnel'),"
            "('##B01', 'ZOA', NULL, 'Camerounaise', NULL, NULL, 'personnel'),"
            "('##C01', 'ORPHELIN', 'Sans', NULL, NULL, NULL, 'personnel');"
            "INSERT INTO personnel(mat, civilite, stat, spec, dept, cni, id_fonction, id_grade, date_naissance, diplome, "
            "matricule_professionnel, date_entree_administration, situation_matrimoniale) VALUES "
            "('##A01', 'Monsieur', 'Fonctionnaire', 'Maths', 1, '111', 1, 1, '1980-05-04', 'DIPES II', 'MP000001', '2010-09-01', 'Marié(e)'),"
            "('##A02', 'Madame', 'Vacataire', 'Anglais', 2, NULL, NULL, 2, NULL, NULL, NULL, NULL, 'Célibataire'),"
            "('##B01', 'Monsieur', '', 'Sport', 1, NULL, 2, NULL, NULL, NULL, NULL, NULL, 'Célibataire'),"
            "('##C01', 'Monsieur', '', 'Dessin', 99, NULL, 1, 1, NULL, NULL, NULL, NULL, 'Célibataire')"))
                 .replace(QStringLiteral("##"), Prefixe));
    }
    // A seeded matricule: the year's prefix followed by the letter and number ("A01").
    QString M(const char* suite) const { return Prefixe + QLatin1String(suite); }
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_photos"));
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_utilisateur"));
        MenuRegistry::Clear();
        DbTest::TearDown();
    }

    // A BMP picture of one colour, padded with zero bytes to the given size when one is given.
    QString Bmp(const QString& name, QColor colour, qint64 size = 0)
    {
        const QString path = Dir.filePath(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "BMP"));
        if (size > 0) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::Append));
            f.write(QByteArray(int(size - f.size()), '\0'));
        }
        return path;
    }
    // The stored photo of a person: null when the row holds NULL, "none" when there is no row.
    QString PhotoState(const QString& mat)
    {
        const auto rows = Rows(QStringLiteral("SELECT photo IS NULL, photo FROM photos WHERE matricule = '%1'").arg(mat));
        if (rows.isEmpty()) return QStringLiteral("none");
        if (rows[0][0].toInt() == 1) return QStringLiteral("null");
        QImage image;
        image.loadFromData(rows[0][1].toByteArray());
        return image.isNull() ? QStringLiteral("unreadable") : image.pixelColor(0, 0).name();
    }
    QString PdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void RefuseInserts(const QString& table)
    {
        Exec(QStringLiteral("CREATE TRIGGER refus_%1 BEFORE INSERT ON %1 FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du serveur'")
                 .arg(table));
    }
    bool TransactionOpen() const { return TQDataModule->TQSQLConnection->InTransaction() || TQDataModule->Tx; }

    QTemporaryDir Dir;
    QString Prefixe;  // last two digits of the year code
};
