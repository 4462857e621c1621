#pragma once

#include <QString>

// Reads a finished Excel 2007 workbook (a zip package) back before it may
// replace its target. libxlsxwriter writes every part of the package to a
// temporary file of its own and does not check those writes: on a full disk
// or at the file-size limit a part is cut short, and the library still zips
// what is there and reports success. So every part must inflate to the size
// the package's directory gives, with a matching CRC, and every XML part
// (".xml", ".rels", ".vml") must be whole: well-formed up to the end of its
// root element.
//
// EInOutError naming TargetName (code 0: the failed write happened inside
// the library, whose errno is gone) when a part is cut short or damaged or
// the package cannot be read.
void CheckXlsxPackage(const QString &PackageFile, const QString &TargetName);
