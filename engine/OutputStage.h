#pragma once

namespace Plovis
{

/** The sound engine's last stage: a tanh soft clip, optional bit reduction, and (while the drive is on)
    a 10 Hz DC blocker that takes out the offset of the drive's biased curve.

    Audio thread only; plain state, nothing to allocate.
*/
class OutputStage
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    /** In place. bits 16 or more means no quantisation; drive above 0 switches the DC blocker on. */
    void process (float* left, float* right, int n, int bits, double drive) noexcept;

    double getDcCoefficient() const noexcept { return dcCoefficient; }

private:
    struct DcHistory
    {
        double x1 = 0.0, y1 = 0.0;
    };

    double dcCoefficient = 0.999;
    DcHistory dcLeft, dcRight;
    bool blocking = false;
};

} // namespace Plovis
