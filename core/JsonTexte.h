#pragma once

#include <QString>

// A text as a JSON string, quotes and escapes included (TALVENFonctionsU_json.cpp).
QString JsonString(const QString& text);
