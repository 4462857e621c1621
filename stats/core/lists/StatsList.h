#pragma once

#include "lists/OwnedList.h"

#include "basic/VexBasicStats.h"
#include "multisample/PairTestResult.h"
#include "secondorder/Vex2nd2SampStats.h"
#include "secondorder/Vex2ndStats.h"

#include <QString>

#include <cstdint>
#include <memory>

class TVex2Dat;

// The single-sample results of one analysis, in order, with the second-order
// analysis over their means; handed to the results writer and the graph
// builders, then freed. Owns its samples and the second-order result.
class TStatsList
{
public:
    // Reads the result decimals and the show-seconds choice of the results
    // window as they stand now.
    TStatsList();
    ~TStatsList();
    TStatsList(const TStatsList &) = delete;
    TStatsList &operator=(const TStatsList &) = delete;

    void Add(std::unique_ptr<TVexBasicStats> Stats) { m_items.Add(std::move(Stats)); }
    // Sample I, from 1 to Count.
    const TVexBasicStats &GetItem(std::int32_t I) const { return m_items.GetItem(I); }
    std::int32_t Count() const { return m_items.Count(); }
    std::int32_t SlotCount() const { return m_items.SlotCount(); }
    // Frees sample I; nothing for I above Count.
    void Delete(std::int32_t I) { m_items.Delete(I); }
    // Hands the samples over to a test result, which then owns them; the
    // list is left empty.
    TPairTestSamples TakeSamples() { return m_items.TakeAll(); }

    // The frequency variable's name when the run expanded cases by one.
    const QString &Title() const { return m_title; }
    void SetTitle(const QString &Text) { m_title = Text; }
    // The second-order analysis of the samples' means, or nil.
    const TVex2ndStats *SecondOrder() const { return m_secondOrder.get(); }
    void SetSecondOrder(std::unique_ptr<TVex2ndStats> Stats) { m_secondOrder = std::move(Stats); }

    std::int32_t Decimals() const { return m_decimals; }
    bool ShowSeconds() const { return m_showSeconds; }

    // Every sample is axial; true for no sample.
    bool AllAxial() const;
    // The second-order analysis of the samples' mean vectors (mean angle and
    // r), which replaces any before; a sample without a mean is left out.
    // Needs at least one sample.
    void ComputeSecondOrder();

    // A data set of the samples' means: the angles "Means", the linear "Rs"
    // and the labels "Sample" (the sample names), one case per sample. A
    // value not computed is stored as missing, never as the marker.
    std::unique_ptr<TVex2Dat> MeansDataSet() const;
    // Saves MeansDataSet under a name the user chooses ("Save to File").
    // Cancelling raises SilentAbort; the data set is freed in any case.
    int SaveMeansToFile() const;

private:
    TOwnedList<TVexBasicStats> m_items;
    QString m_title;
    std::unique_ptr<TVex2ndStats> m_secondOrder;
    std::int32_t m_decimals;
    bool m_showSeconds;
};

// Lists of second-order results, 1-based, owning their items.
using T2ndOrderStatsList = TOwnedList<TVex2ndStats>;
using T2ndOrder2SampStatsList = TOwnedList<TVex2nd2SampStats>;
