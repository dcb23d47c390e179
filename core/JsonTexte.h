#pragma once

#include <QLocale>
#include <QString>

// A text as a JSON string, quotes and escapes included (TALVENFonctionsU_json.cpp).
QString JsonString(const QString& text);

// The rows a statement reads from one bound value: a JSON array of arrays, read on the server by
// JSON_TABLE. A class's rows go as one value, however many they are.
class TLignesJson {
public:
    void Ligne() { texte_ += texte_.isEmpty() ? QStringLiteral("[[") : QStringLiteral("],["); premier_ = true; }
    void Texte(const QString& t)
    {
        Virgule();
        texte_ += JsonString(t);
    }
    void Nombre(double v)
    {
        Virgule();
        texte_ += QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    void Entier(int v)
    {
        Virgule();
        texte_ += QString::number(v);
    }
    bool Vide() const { return texte_.isEmpty(); }
    QString Json() const { return texte_.isEmpty() ? QStringLiteral("[]") : texte_ + QStringLiteral("]]"); }

private:
    void Virgule()
    {
        if (!premier_) texte_ += QLatin1Char(',');
        premier_ = false;
    }
    QString texte_;
    bool premier_ = true;
};
