// Stored JSON of the settings: the one reader of JSON text kept under a settings key (pane
// states, export lists, auto-mark rules), which refuses oversized text, and the indented writer.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Text longer than this is not parsed: no stored form of the settings comes near it.
constexpr qsizetype kHMStoredJsonMaxBytes = 16 * 1024 * 1024;

// The document in bytes; a null document when the text is too long or does not parse. No
// error is reported.
QJsonDocument HMParseStoredJson(const QByteArray& bytes);
// The object in bytes; empty when the text is too long, does not parse or holds no object.
QJsonObject HMStoredJsonObject(const QByteArray& bytes);
// The object as indented JSON text.
QByteArray HMIndentedJson(const QJsonObject& object);
