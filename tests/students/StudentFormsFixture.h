#pragma once
// The small school year of StudentTest with head counts that match the attending students, the
// rights of a secretary, marks and averages held by the classmates of 6A, and helpers for photo
// files and journal rows.

#include "StudentFixture.h"

#include "LoginState.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class StudentFormsTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        Exec(QString::fromUtf8(R"SQL(
UPDATE classe C SET effectif = (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0');
INSERT INTO config_nb_devoir_seq (id, classe, matiere, `sequence`) VALUES (1, '6A', 'MATH', '1');
INSERT INTO proportion_devoirs (id, intitule, proportion, idconfig) VALUES (1, 'D1', 50, 1), (2, 'D2', 50, 1);
INSERT INTO note (eleve, note, id_proportion, proportion) VALUES ('E1', 12, 1, 50), ('E1', 14, 2, 50), ('E2', 11, 1, 50);
INSERT INTO notes_sequentielles (eleve, matiere, `sequence`, note, dispense, valide) VALUES ('E1', 'MATH', '1', 13, '0', '1');
INSERT INTO moyenne_seq (eleve, `sequence`, moyenne, classe) VALUES ('E1', '1', 12, '1'), ('E2', '1', 11, '1');
)SQL"));
        Session().Droits = {QStringLiteral("ELEVE_AJOUT"), QStringLiteral("ELEVE_MODIFICATION"), QStringLiteral("ELEVE_MODIFICATION_NOM"),
                            QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE"), QStringLiteral("ELEVE_MODIFICATION_PHOTO"),
                            QStringLiteral("ELEVE_SUPPRESSION"), QStringLiteral("ELEVE_CONSULTATION")};
        Defaut = QImage(8, 8, QImage::Format_RGB32);
        Defaut.fill(Qt::gray);
    }

    int Effectif(const QString& classe)
    {
        return Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '%1'").arg(classe)).toInt();
    }

    // A BMP picture of the size given, padded with zero bytes to `bytes` when asked (a reader stops
    // at the end of the pixels).
    QString Bmp(const QString& name, int side = 40, qint64 bytes = 0, QColor colour = Qt::red)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        if (bytes > 0) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::Append));
            EXPECT_LE(f.size(), bytes);
            f.write(QByteArray(int(bytes - f.size()), '\0'));
        }
        return path;
    }

    // Journal rows as "author|operation|domain|text", in order.
    QStringList JournalRows()
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT utilisateur, operation, domaine, libelle FROM journal ORDER BY numero")))
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join(QLatin1Char('|'));
        return out;
    }

    // The stored photo of a student: null when none, the picture otherwise.
    QImage StoredPhoto(const QString& mat)
    {
        const QVariant v = Scalar(QStringLiteral("SELECT photo FROM photos WHERE matricule = '%1'").arg(mat));
        return v.isNull() ? QImage() : QImage::fromData(v.toByteArray());
    }

    // Makes the server refuse a statement kind on a table.
    void Refuse(const QString& table, const QString& event)
    {
        Exec(QStringLiteral("CREATE TRIGGER refus_%1_%2 BEFORE %2 ON %1 FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du serveur'")
                 .arg(table, event));
    }
    void Allow(const QString& table, const QString& event) { Exec(QStringLiteral("DROP TRIGGER refus_%1_%2").arg(table, event)); }

    QImage Defaut;  // the main window's default picture
    QTemporaryDir Dir;
};
