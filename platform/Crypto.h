#pragma once
// Standard primitives: SHA-1, AES-192 in CFB mode with 8-bit segments, Base64.

#include <QByteArray>

QByteArray Sha1(const QByteArray& data);
// Enciphers or deciphers in CFB-8 with AES-192 (key of 24 bytes, initial vector of 16 bytes).
QByteArray Aes192Cfb8(const QByteArray& key, const QByteArray& iv, const QByteArray& data, bool encrypt);
// AES-192 encryption of one 16-byte block (ECB).
QByteArray Aes192EncryptBlock(const QByteArray& key, const QByteArray& block);
