#pragma once
// The keyed settings of a school year (table `parametres`): the object TParametre, its finder, its
// read operations with the reader's default, and its write operation.
//
// Every value except a picture (type IM) is stored as text in `valeur_text`; a picture is stored in
// `valeur_blob` as a BMP image. Real values (type R) are stored with "." as decimal separator
// whatever the workstation's locale, and read back with either separator.
//
// Pictures are plain values (QImage): whatever a reader gets is its own, and nothing is kept
// after the reader is done with it.

#include "ObjectLists.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <QHash>

#include <memory>
#include <optional>

class TParametre : public TObject {
public:
    // A text parameter (no picture).
    TParametre(const QString& Nom, const QString& ValeurText, const QString& Description, const QString& TypeParam);
    // A picture parameter: ValeurText is empty; the picture is read from the stored image data.
    TParametre(const QString& Nom, const QString& Description, const QString& TypeParam, const QByteArray& ValeurBlob);
    // Both a text and a picture read from the stored image data.
    TParametre(const QString& Nom, const QString& ValeurText, const QString& Description, const QString& TypeParam,
               const QByteArray& ValeurBlob);

    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    QString GetValeurText() const { return ValeurText; }
    void SetValeurText(const QString& v) { ValeurText = v; }
    QImage GetValeurBlob() const { return ValeurBlob; }
    void SetValeurBlob(const QImage& v) { ValeurBlob = v; }
    QString GetDescription() const { return Description; }
    void SetDescription(const QString& v) { Description = v; }
    QString GetTypeParam() const { return TypeParam; }
    void SetTypeParam(const QString& v) { TypeParam = v; }

    // The row of the key, or nullptr when none; the first row when the server returns several.
    static std::unique_ptr<TParametre> GetByNom(const QString& AnneeScolaire, const QString& Nom);
    // The stored text (empty for a NULL text or a picture row); DefaultValue only when no row has the key.
    static QString GetParamValueText(const QString& AnneeScolaire, const QString& Nom, const QString& DefaultValue);
    // The stored picture (null for a row that is not a picture); DefaultValue only when no row has the key.
    static QImage GetParamValueBlob(const QString& AnneeScolaire, const QString& Nom, const QImage& DefaultValue = QImage());
    // The stored text read as a real number, with "." or "," as separator; DefaultValue when no row
    // has the key or its text is not a number.
    static double GetParamValueFloat(const QString& AnneeScolaire, const QString& Nom, double DefaultValue);

    // Updates the row of the key, or inserts it when the key has none. A picture (type IM) is stored
    // in `valeur_blob` (NULL for a null picture); any other value in `valeur_text`, a real (type R)
    // with "." as decimal separator. A write of the school year (ExecuterEnTransaction): refused in
    // a year the login may not write, one transaction with its journal row "Modification du
    // paramètre: " + key + " = " + value ("(IMAGE)" or "(aucune image)" for a picture). The type the year holds
    // for the key stands, and its rule with it: TypeParam is stored only for a key the year does not hold yet
    // (or holds without a type), and a text for a picture key or a picture for a text key is refused. A value
    // its key's rule (ReglesParametres.h) refuses raises ERefus naming both, nothing written. An empty
    // Description keeps the stored one. Raises on any error, after the rollback.
    static void Update(const QString& AnneeScolaire, const QString& Nom, const QString& ValeurText,
                       const QString& Description, const QString& TypeParam, const QImage& ValeurBlob);
    static void Update(const QString& AnneeScolaire, const TParametre& Parametre);
    // The statements of Update alone, the row of the key locked and its rule's check first, inside a transaction
    // the caller has opened (the first-run wizard's): the caller checks the year, writes the journal row and
    // commits or rolls back.
    static void UpdateDansTransaction(const QString& AnneeScolaire, const QString& Nom, const QString& ValeurText,
                                      const QString& Description, const QString& TypeParam, const QImage& ValeurBlob);
    // Forgets what this thread's live TCache read of the keys named, for a caller that wrote them by
    // its own statements: the next reading goes to the server.
    static void OublierLus(const QString& AnneeScolaire, const QStringList& Noms);

    // The image data stored for a picture (BMP, its transparent parts over white), empty for a null
    // picture; and the picture of stored data (null when empty or unreadable).
    static QByteArray PictureToBlob(const QImage& picture);
    static QImage BlobToPicture(const QByteArray& data);
    // A real typed with "," or "." written with "."; any other text is returned trimmed and unchanged.
    static QString NormalizeReal(const QString& text);

    // While an instance lives, each parameter is read from the server once and then answered from
    // memory (a batch of report cards reads the same settings for every card). Parameters written
    // in the meantime are read afresh. Instances nest; each thread has its own scope and memory (a
    // thread without a live instance reads the server every time).
    class TCache {
    public:
        TCache();
        ~TCache();
        TCache(const TCache&) = delete;
        TCache& operator=(const TCache&) = delete;
        // Reads every parameter of the year into this thread's live scope in one statement (a
        // batch's worker starts with this); a key without a row is still read once on its own.
        static void Precharger(const QString& AnneeScolaire);
        // What this thread's live scope has read (each key of each year, without a value for a key
        // without a row), empty without a live scope; and the same given to this thread's live
        // scope, which answers it from memory: a batch's workers take what the print read on its
        // own thread, the pictures with it, rather than each reading the settings again.
        using TLus = QHash<QString, std::optional<TParametre>>;
        static TLus Lus();
        static void Reprendre(const TLus& Lus);
    };

    // The school's French name as `configuration` holds it (its first row), none without a row.
    // Inside a live TCache it is read once and kept with the settings (Lus hands it on to a
    // batch's workers); a school-identity write (OublierLus) has it read again.
    static std::optional<QString> NomEtablissementFr();

private:
    QString Nom;
    QString ValeurText;
    QImage ValeurBlob;
    QString Description;
    QString TypeParam;
};
