/*
 * Gives the staff forms their common handling of grids, reference rows and photos. A grid and its
 * data set are kept in step by position: RemplirGrille writes the records in order, and
 * LigneCourante turns the grid's row back into a record before a change or a deletion. The
 * functions that guard the database take their lock first and read afterwards, and refuse by
 * throwing ERefus.
 */
#include "StaffListes.h"

#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "ListesReference.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>

void RemplirGrille(QTableWidget* grille, TDataSet* data, const QStringList& champs)
{
    grille->clearContents();
    grille->setRowCount(data->RecordCount());
    int row = 0;
    for (data->First(); !data->Eof(); data->Next(), ++row)
        for (int c = 0; c < champs.size(); ++c)
            grille->setItem(row, c, new QTableWidgetItem(data->FieldByName(champs[c]).AsString()));
    // The loop leaves the data set at its end; it goes back to the first record to match the row
    // selected next.
    data->First();
    if (row > 0) grille->selectRow(0);
}

bool LigneCourante(QTableWidget* grille, TDataSet* data)
{
    if (!data->Active() || data->IsEmpty()) return false;
    const int row = grille->currentRow();
    // Grid rows count from 0 and records from 1: row 2 gives record 3. With no current row (-1),
    // or one past the data, the first record is taken.
    data->SetRecNo(row >= 0 && row < data->RecordCount() ? row + 1 : 1);
    return true;
}

bool LigneChoisie(QTableWidget* grille, TDataSet* data)
{
    // The message appears only when the data set is closed or empty, since LigneCourante falls
    // back on the first row otherwise.
    return LigneCourante(grille, data) || Refuser(QStringLiteral("Aucune ligne sélectionnée."));
}

void RelireGrille(QTableWidget* grille, TSQLQuery* query, TClientDataSet* data, const QStringList& sql,
                  const QStringList& champs)
{
    // The text is replaced while the query is closed, and data is opened only after that, so the
    // grid is filled from a new opening.
    query->Close();
    query->SQL = sql;
    data->Close();
    data->Open();
    RemplirGrille(grille, data, champs);
}

bool SupprimerReferencePersonnel(QTableWidget* grille, TDataSet* data, const std::function<QString(int)>& refus,
                                 const std::function<bool(int)>& supprimer, const std::function<QString()>& fait,
                                 const std::function<void()>& relire)
{
    if (!LigneChoisie(grille, data)) return false;
    return SupprimerLigne<int>(data, {.Aucune = QStringLiteral("Aucune ligne sélectionnée."), .Fait = fait, .Relire = relire}, refus,
                               supprimer);
}

QString RefusSuppressionReferencePersonnel(const QString& Colonne, int Id, const QString& Refus)
{
    // A column name cannot be a bound value, so it is quoted into the text while the id is bound.
    // One holder is enough to refuse, hence LIMIT 1.
    const bool utilise = ExisteLigne(
        QStringLiteral("SELECT mat FROM personnel WHERE %1 = :id LIMIT 1").arg(QuoteIdentifier(Colonne)), {{QStringLiteral("id"), Id}});
    TQDataModule->CloseAllDataSet();
    return utilise ? Refus : QString();
}

bool SupprimerReferencePersonnel(TReference Ref, const QString& Colonne, int Id, const QString& Nom, const QString& Refus)
{
    const bool ok = EcrireEnTransaction([&] {
        // After the guard that the staff record's save takes: what it left is read here.
        ExigerReference(Ref, Id, Nom);
        if (!RefusSuppressionReferencePersonnel(Colonne, Id, Refus).isEmpty()) throw ERefus(Refus);
        const QString table = Ref == TReference::Grade ? QStringLiteral("grade") : QStringLiteral("fonction");
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table), {{QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

void ExigerCodeEtNomLibres(const QString& Table, const QString& ColonneNom, int IdModifie, const QString& Code, const QString& Nom,
                           const QString& RefusCode, const QString& RefusNom)
{
    // A guard key of a value: its compared form, hashed to fit the guard's key whatever its length.
    const auto cle = [](const QString& sorte, const QString& valeur) {
        // Spaces inside the value go too: "AB 1" and "AB1" give the same key. The hash is 40
        // hexadecimal digits, so a code's key has 45 characters with its "code:" prefix.
        const QString forme = UpperAZ(QString(valeur).remove(QLatin1Char(' ')));
        return sorte + QLatin1Char(':') + QString::fromLatin1(QCryptographicHash::hash(forme.toUtf8(), QCryptographicHash::Sha1).toHex());
    };
    // Both keys are taken before the rows are read; the other way round, another station could add
    // the same code or name between the reading and the lock.
    VerrouillerLignes(Table, {cle(QStringLiteral("code"), Code), cle(QStringLiteral("nom"), Nom)});
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT id, code, %1 FROM %2 ORDER BY id").arg(ColonneNom, Table))) {
        // The function or grade being modified may keep its own code and name.
        if (r.value(0).toInt() == IdModifie) continue;
        // The code is tested first: a row that matches on both is reported for its code.
        const bool code = MemeCodeOuNom(r.value(1).toString(), Code);
        if (!code && !MemeCodeOuNom(r.value(2).toString(), Nom)) continue;
        const bool feminin = Table == QLatin1String("fonction");
        throw ERefus(QStringLiteral("%1 : « %2 » (%3), enregistré%4 sur ce poste ou sur un autre. Rien n'a été enregistré.")
                         .arg(code ? RefusCode : RefusNom, r.value(1).toString(), r.value(2).toString(),
                              feminin ? QStringLiteral("e") : QString()));
    }
}

TChoixPhoto LirePhoto(const QString& Fichier, QImage& Image, QString* Raison)
{
    const QFileInfo info(Fichier);
    // Stands for any other extension: such a file is not opened and Image is left alone. The test
    // ignores case, so "photo.Bmp" is read.
    TLectureBmp lecture = TLectureBmp::FormatIncorrect;
    // A file named .bmp that holds no readable picture is refused like a wrong format.
    if (QLatin1Char('.') + info.suffix().toUpper() == QLatin1String(".BMP")) lecture = LireImageBmp(Fichier, Image);
    if (Raison) *Raison = MessageLectureBmp(lecture);
    switch (lecture) {
    case TLectureBmp::Acceptee: return TChoixPhoto::Acceptee;
    case TLectureBmp::FormatIncorrect: return TChoixPhoto::FormatIncorrect;
    case TLectureBmp::TropLourde: return TChoixPhoto::TropGrande;
    default: return TChoixPhoto::Endommagee;
    }
}

void AfficherPhoto(QLabel* label, const QImage& image)
{
    // Stretched to the label's size at the time of the call, without keeping proportions; a null
    // image clears the photo shown before.
    label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image).scaled(label->size(), Qt::IgnoreAspectRatio,
                                                                                   Qt::SmoothTransformation));
}
