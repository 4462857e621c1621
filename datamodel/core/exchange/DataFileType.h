#pragma once

// The file-type codes shared by data import and export.
enum TDataFileType : int {
    dftLotus12 = 0,
    dftLotus35 = 1,
    dftDBase2 = 5,
    dftDBase34 = 6,
    dftExcel97 = 7,
    dftParadox = 10,
    dftQuattro = 11,
    dftSymphony = 15,
    dftCommaText = 18,
    dftTabText = 19,
    dftVersion1 = 20,
    dftExcel2007 = 22,
};
