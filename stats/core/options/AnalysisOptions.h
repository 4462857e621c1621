#pragma once

// The choices the analysis dialogs hand to the statistics engine and to the
// result writers. Each field carries the name of the dialog control it comes
// from; the dialogs fill these values on OK and the engine never sees a widget.
// Defaults are the dialogs' initial states.

// Single-sample statistics ("Statistics").
struct TStatOptions {
    bool MeanAng = true;
    bool LenVect = true;
    bool Conc = true;
    bool Variance = true;
    bool StdDev = true;
    bool StdErr = false;
    bool ConfInt = false;
    bool MedianAng = false;
    bool Rayl = true;
    bool VTest = false;
    double ExpMean = 0.0;   // degrees, expected mean of the V test
    bool RaoSpace = true;
    bool WatsonsU2 = false;
    bool Kuipers = false;
    int WatsonDist = 0;     // 0 uniform, 1 von Mises (the tests' DistIndex)
    bool ChiSq = false;
    bool Hotellings = false;
    bool Moores = false;
    bool SaveMeans = false;
};

// Multisample and paired tests ("Multisample Tests").
struct TPairTestOptions {
    enum class Test { FTest, ChiSq, MWWTest, WatsonU2, Hotellings, Moores };
    Test Chosen = Test::FTest;
    int TestType = 0;       // 0 pairwise, 1 multisample
    double CWidth = 10.0;   // class width of the chi-squared test, degrees
    bool DropZero = false;
};

// Correlations ("Correlations").
struct TCorrOptions {
    bool CircCircCorrel = true;   // false: circular-linear
    bool CalcProb = false;
};

// Second-order statistics ("Second Order Statistics").
struct TSecondStatsOptions {
    bool GrandMeanAng = true;
    bool GrandR = true;
    bool ConfInt = true;
    bool Hotellings1Samp = true;
    bool Moores1 = true;
    bool Hotellings2Samp = true;
    bool Mardia2samp = true;
    bool HotellingsPairedSamp = true;
    bool Moores = true;
};
