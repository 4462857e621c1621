#pragma once

#include "variables/VarTypes.h"

#include <QString>

#include <cstdint>
#include <memory>

class TVexAngles;
class TVexCircular;
class TVexFloat;
class TVexVariable;
struct TVectorSums;

// Second-order analysis of one set of vectors, each a direction (degrees) and
// a length: typically the mean angles and mean vector lengths r of several
// samples, or the weighted vectors of one sample. Gives the grand mean vector,
// Hotelling's one-sample test, Moore's test on the ranked lengths and the 95%
// and 99% confidence limits of the grand mean direction (Batschelet 1981,
// ch. 7; Zar 2010, ch. 27). Filled by AddSample or AddVariables, computed once
// by Compute, then only read. Every value that cannot be computed stays
// NotComputedValue (-999); Hotelling's test of grouped data is
// GroupedInvalidValue (-998).
class TVex2ndStats
{
public:
    // Axial: the directions are axes, analysed doubled; the grand mean is
    // halved back and no confidence limits are computed.
    explicit TVex2ndStats(bool Axial);
    ~TVex2ndStats();
    TVex2ndStats(const TVex2ndStats &) = delete;
    TVex2ndStats &operator=(const TVex2ndStats &) = delete;

    // Appends one vector; a Mean of NotComputedValue (a sample without a
    // mean) is ignored. Grouped marks the set as coming from grouped data.
    void AddSample(bool Grouped, double Mean, double Length);
    // Appends the vectors of MeanVar (directions, GetAngle) and RVar (lengths,
    // stored values), case by case, skipping cases where either is missing or
    // blank. With a GroupVariable only the cases of subgroup Label are taken
    // (see CaseInSubgroup). Keeps the names, the subgrouping and Label, and
    // takes MeanVar's type unless a type was set before.
    void AddVariables(const TVexCircular &MeanVar, const TVexFloat &RVar, const TVexVariable *GroupVariable = nullptr,
                      const QString &Label = {});
    void SetVarType(TVexVarType Type) { m_varType = Type; }

    void Compute();

    std::int32_t N() const { return m_n; }
    // Length and direction (degrees, [0, 360), [0, 180) for axial data) of the
    // grand mean vector.
    double R() const { return m_r; }
    double MeanAngle() const { return m_meanAngle; }
    double HotellingF() const { return m_hotellingF; }
    double HotellingP() const { return m_hotellingP; }
    // Moore's R* and its p-level text (empty until computed).
    double MooreR() const { return m_mooreR; }
    const QString &MoorePText() const { return m_moorePText; }
    // Confidence limits of the grand mean direction, degrees in [0, 360): the
    // lower limit lies clockwise of the grand mean, the upper one
    // counterclockwise.
    double ConfLow95() const { return m_confLow95; }
    double ConfHigh95() const { return m_confHigh95; }
    double ConfLow99() const { return m_confLow99; }
    double ConfHigh99() const { return m_confHigh99; }

    bool Axial() const { return m_axial; }
    bool Grouped() const { return m_grouped; }
    // The held directions ("Means", a TVexAxial for axial data) and lengths ("Rs").
    const TVexAngles &MeansVar() const { return *m_meansVar; }
    const TVexFloat &RsVar() const { return *m_rsVar; }
    const QString &RVarName() const { return m_rVarName; }
    const QString &MeanVarName() const { return m_meanVarName; }
    const QString &GroupLabel() const { return m_groupLabel; }
    // The subgrouping the vectors were selected by, or nil; not owned.
    const TVexVariable *GroupVariable() const { return m_groupVariable; }
    TVexVarType VarType() const { return m_varType; }

private:
    void ComputeHotelling(const TVectorSums &Sums);
    void ComputeMoore();

    bool m_axial = false;
    std::int32_t m_n = 0;
    double m_r;
    double m_meanAngle;
    double m_hotellingF;
    double m_hotellingP;
    double m_mooreR;
    QString m_moorePText;
    double m_confLow95;
    double m_confHigh95;
    double m_confLow99;
    double m_confHigh99;
    bool m_grouped = false;
    std::unique_ptr<TVexAngles> m_meansVar;
    std::unique_ptr<TVexFloat> m_rsVar;
    QString m_rVarName;
    QString m_meanVarName;
    QString m_groupLabel;
    const TVexVariable *m_groupVariable = nullptr;
    TVexVarType m_varType = vtUnknown;
};
