#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVexAngles;
class TVexCircular;
class TVexFloat;
class TVexVariable;

// Second-order comparison of two sets of vectors (direction in degrees and
// length): Hotelling's two-sample test, Watson's U² on the directions of the
// vectors about the grand mean (the nonparametric test of Batschelet 1981,
// ch. 7), and Hotelling's and Moore's paired tests. Filled by AddSamples,
// computed once by Compute, then only read; every value that cannot be
// computed stays NotComputedValue (-999).
class TVex2nd2SampStats
{
public:
    explicit TVex2nd2SampStats(bool Axial);
    ~TVex2nd2SampStats();
    TVex2nd2SampStats(const TVex2nd2SampStats &) = delete;
    TVex2nd2SampStats &operator=(const TVex2nd2SampStats &) = delete;

    // Set 1 takes the directions (GetAngle) of Mean1 and the lengths (stored
    // values) of R1 of the cases of subgroup Label1 (CaseInSubgroup), set 2
    // those of Mean2 and R2 of subgroup Label2; all cases without a
    // GroupVariable. Missing values are kept in place, so that the sets stay
    // paired case by case, and skipped by the tests. N1 and N2 count the
    // directions taken.
    void AddSamples(const TVexCircular &Mean1, const TVexCircular &Mean2, const TVexFloat &R1, const TVexFloat &R2,
                    const TVexVariable *GroupVariable = nullptr, const QString &Label1 = {},
                    const QString &Label2 = {});

    // Nothing is computed when either set holds no valid vector. N1 and N2
    // then become the numbers of valid vectors.
    void Compute();

    bool Axial() const { return m_axial; }
    std::int32_t N1() const { return m_n1; }
    std::int32_t N2() const { return m_n2; }
    double HotellingF() const { return m_hotellingF; }
    double HotellingP() const { return m_hotellingP; }
    double U2() const { return m_u2; }
    const QString &U2PText() const { return m_u2PText; }
    // The paired tests; with a subgrouping they need the same label on both
    // sides, since cases of two subgroups are no pairs.
    double PairedF() const { return m_pairedF; }
    double PairedP() const { return m_pairedP; }
    std::int32_t PairedN() const { return m_pairedN; }
    double MooreR() const { return m_mooreR; }
    const QString &MoorePText() const { return m_moorePText; }

    // The held directions ("Means", TVexAxial for axial data) and lengths ("Rs").
    const TVexAngles &Means1() const { return *m_means1; }
    const TVexAngles &Means2() const { return *m_means2; }
    const TVexFloat &Rs1() const { return *m_rs1; }
    const TVexFloat &Rs2() const { return *m_rs2; }
    // Label1 + " & " + Label2.
    const QString &Label() const { return m_label; }
    const TVexVariable *GroupVariable() const { return m_groupVariable; }
    const QString &Means1Name() const { return m_means1Name; }
    const QString &Means2Name() const { return m_means2Name; }
    const QString &Rs1Name() const { return m_rs1Name; }
    const QString &Rs2Name() const { return m_rs2Name; }

    // The first set's directions about the pooled grand mean, then the
    // second's, in degrees (doubled for axial data): the samples of the
    // nonparametric test. A vector at the grand mean has no direction and is
    // left out.
    void CentredDirections(std::vector<double> &First, std::vector<double> &Second) const;

private:
    void ComputeNonparametric();
    void ComputePaired();

    bool m_axial = false;
    std::unique_ptr<TVexFloat> m_rs2;
    std::unique_ptr<TVexFloat> m_rs1;
    double m_pairedF;
    double m_hotellingF;
    std::unique_ptr<TVexAngles> m_means2;
    QString m_u2PText;
    std::unique_ptr<TVexAngles> m_means1;
    double m_u2;
    double m_pairedP;
    double m_hotellingP;
    QString m_label;
    const TVexVariable *m_groupVariable = nullptr;
    bool m_sameSubgroup = true;
    QString m_means2Name;
    QString m_means1Name;
    QString m_rs2Name;
    QString m_rs1Name;
    std::int32_t m_n2 = 0;
    std::int32_t m_n1 = 0;
    double m_mooreR;
    QString m_moorePText;
    std::int32_t m_pairedN = 0;
};
