// The names of the parameter store's records and of their choice options.
//
// A ParamId is the TextId of the record's label and a Choice holds the TextId
// of its option, so these numbers are also texts; the English text is given
// after each. This is their one home: code outside the ParamDescriptorTable
// compares and sets parameters through these names, never through numbers.
#pragma once
#include <array>
#include <cstdint>

using ParamId = uint32_t;

// ---- records, in the order of the ParamDescriptorTable ----

constexpr ParamId ParamIdStoredResults = 429;          // STORED RESULTS
constexpr ParamId ParamIdStoredSetups = 430;           // STORED SETUPS
constexpr ParamId ParamIdSaveSetup = 433;              // Save setup
constexpr ParamId ParamIdStart = 32;                   // Start
constexpr ParamId ParamIdResultName = 438;             // RESULT NAME
constexpr ParamId ParamIdSetupName = 439;              // SETUP NAME
constexpr ParamId ParamIdSave = 464;                   // SAVE
constexpr ParamId ParamIdCancel = 465;                 // CANCEL
constexpr ParamId ParamIdOk = 466;                     // OK
constexpr ParamId ParamIdPcControl = 437;              // PC CONTROL
constexpr ParamId ParamIdGeneralSettings = 403;        // GENERAL SETTINGS
constexpr ParamId ParamIdLoadDemoResults = 548;        // LOAD DEMO RESULTS
constexpr ParamId ParamIdLoadFactoryDefaults = 418;    // LOAD FACTORY DEFAULTS
constexpr ParamId ParamIdUpgrade = 404;                // UPGRADE
constexpr ParamId ParamIdAbout = 551;                  // ABOUT
constexpr ParamId ParamIdSetCalibrationDate = 559;     // SET CALIBRATION DATE
constexpr ParamId ParamIdOperatorsName = 408;          // OPERATOR'S NAME
constexpr ParamId ParamIdDateTime = 406;               // DATE-TIME
constexpr ParamId ParamIdTime = 428;                   // TIME
constexpr ParamId ParamIdStartTime = 468;              // START TIME
constexpr ParamId ParamIdDuration = 469;               // DURATION
constexpr ParamId ParamIdPowerOffTime = 411;           // POWER OFF TIME
constexpr ParamId ParamIdLightOffTime = 412;           // LIGHT OFF TIME
constexpr ParamId ParamIdKeyBeep = 409;                // KEY BEEP
constexpr ParamId ParamIdSaveWarning = 410;            // SAVE WARNING
constexpr ParamId ParamIdLowBattBeep = 417;            // LOW BATT BEEP
constexpr ParamId ParamIdLanguage = 420;               // LANGUAGE
constexpr ParamId ParamIdBatteryManager = 435;         // BATTERY MANAGER
constexpr ParamId ParamIdServiceFunction = 571;        // SERVICE FUNCTION
constexpr ParamId ParamIdStartServiceFunction = 572;   // START SERVICE FUNCTION
constexpr ParamId ParamIdSerialNumber = 544;           // Serial number
constexpr ParamId ParamIdSoftwareVersion = 545;        // Software version
constexpr ParamId ParamIdSlaveSerialNum = 546;         // Slave serial num
constexpr ParamId ParamIdSlaveSwVersion = 547;         // Slave SW version
constexpr ParamId ParamIdSlaveType = 3333;             // SLAVE TYPE
constexpr ParamId ParamIdActiveBridge = 3335;          // ACTIVE BRIDGE
constexpr ParamId ParamIdMeasuringMode = 3;            // MEASURING MODE
constexpr ParamId ParamIdBlankSoftKey = 33;            // blank soft-key slot
constexpr ParamId ParamIdBlankRow = 34;                // blank form row
constexpr ParamId ParamIdMeas = 31;                    // Meas
constexpr ParamId ParamIdMode = 42;                    // MODE
constexpr ParamId ParamIdRange = 48;                   // RANGE
constexpr ParamId ParamIdPulse = 55;                   // PULSE
constexpr ParamId ParamIdGain = 64;                    // GAIN
constexpr ParamId ParamIdPvUnit = 73;                  // PV UNIT
constexpr ParamId ParamIdPvf = 70;                     // PVF
constexpr ParamId ParamIdVop = 117;                    // VOP, %
constexpr ParamId ParamIdV = 71;                       // V, m/us
constexpr ParamId ParamIdVHalf = 72;                   // V/2, m/us
constexpr ParamId ParamIdZoom = 75;                    // ZOOM
constexpr ParamId ParamIdCable = 114;                  // CABLE
constexpr ParamId ParamIdPvfLoaded = 119;              // PVF, loaded cable
constexpr ParamId ParamIdVopLoaded = 118;              // VOP, loaded cable
constexpr ParamId ParamIdVLoaded = 120;                // V, loaded cable
constexpr ParamId ParamIdVHalfLoaded = 121;            // V/2, loaded cable
constexpr ParamId ParamIdSetupType = 123;              // SETUP TYPE
constexpr ParamId ParamIdCableType = 127;              // CABLE TYPE
constexpr ParamId ParamIdSmooth = 136;                 // SMOOTH
constexpr ParamId ParamIdCableDiameter = 147;          // CABLE DIAMETER, mm
constexpr ParamId ParamIdCableResistance = 149;        // CABLE RESISTANCE, Ohm/km
constexpr ParamId ParamIdCableTemperature = 151;       // CABLE TEMPERATURE, C
constexpr ParamId ParamIdCableLength = 153;            // CABLE LENGTH, m
constexpr ParamId ParamIdCableCapacitance = 154;       // CABLE CAPACITANCE, nF/km
constexpr ParamId ParamIdCableGndCapac = 155;          // CABLE GND CAPAC, nF/km
constexpr ParamId ParamIdCableResistance20C = 157;     // CABLE RESISTANCE 20C, Ohm/km
constexpr ParamId ParamIdCableConductor = 158;         // CABLE CONDUCTOR
constexpr ParamId ParamIdCableInsulation = 161;        // CABLE INSULATION
constexpr ParamId ParamIdEdit = 172;                   // EDIT
constexpr ParamId ParamIdUser = 173;                   // USER
constexpr ParamId ParamIdStd = 174;                    // STD
constexpr ParamId ParamIdUseTavil = 176;               // USE TAVIL
constexpr ParamId ParamIdZ = 181;                      // Z

// The velocity in its four representations for each of the two cable kinds.
constexpr std::array<ParamId, 8> VelocityParamIds = {ParamIdPvf,       ParamIdVop,       ParamIdV,       ParamIdVHalf,
                                                     ParamIdPvfLoaded, ParamIdVopLoaded, ParamIdVLoaded, ParamIdVHalfLoaded};

// ---- choice options ----

// POWER OFF TIME and LIGHT OFF TIME
constexpr uint32_t OptOffTimeOff = 413;     // OFF
constexpr uint32_t OptOffTime5Min = 414;    // 5 min
constexpr uint32_t OptOffTime15Min = 415;   // 15 min
constexpr uint32_t OptOffTime60Min = 416;   // 60 min

// LANGUAGE (each language's own name)
constexpr uint32_t OptLanguageEnglish = 422;   // ENGLISH
constexpr uint32_t OptLanguageRussian = 423;   // RUSSIAN
constexpr uint32_t OptLanguageGerman = 424;    // DEUTSCH
constexpr uint32_t OptLanguageFrench = 427;    // FRENCH

// SLAVE TYPE
constexpr uint32_t OptSlaveTypeNone = 35;       // NONE
constexpr uint32_t OptSlaveTypeMorvexs = 3003;  // MORVEXS
constexpr uint32_t OptSlaveTypeTavil = 3002;    // TAVIL

// ACTIVE BRIDGE
constexpr uint32_t OptActiveBridgeNoiseProtected = 3336;    // NOISE PROTECTED
constexpr uint32_t OptActiveBridgeHighSensitivity = 3337;   // HIGH SENSITIVITY

// MEASURING MODE
constexpr uint32_t OptMeasuringModeTdr = 4;
constexpr uint32_t OptMeasuringModeDcVoltage = 5;
constexpr uint32_t OptMeasuringModeAcVoltage = 6;
constexpr uint32_t OptMeasuringModeLoopResistance = 7;
constexpr uint32_t OptMeasuringModeInsulation = 8;
constexpr uint32_t OptMeasuringModeCapacitance = 9;
constexpr uint32_t OptMeasuringModeResistiveBalance = 10;
constexpr uint32_t OptMeasuringModeCapacitiveBalance = 11;
constexpr uint32_t OptMeasuringModeRfl3Wire = 12;
constexpr uint32_t OptMeasuringModeRfl4Wire = 13;
constexpr uint32_t OptMeasuringModeRflSeparatePair = 14;
constexpr uint32_t OptMeasuringModeOpenLocation = 15;
constexpr uint32_t OptMeasuringModeLongitudinalBalance = 16;
constexpr uint32_t OptMeasuringModeNoise = 17;
constexpr uint32_t OptMeasuringModePowerInfluence = 18;
constexpr uint32_t OptMeasuringModeSignalLevel = 19;
constexpr uint32_t OptMeasuringModeAttenuation = 20;
constexpr uint32_t OptMeasuringModeReturnLoss = 21;
constexpr uint32_t OptMeasuringModeImpedance = 22;
constexpr uint32_t OptMeasuringModeLoadCoilDetection = 23;
constexpr uint32_t OptMeasuringModeSpectrum = 24;
constexpr uint32_t OptMeasuringModeDcCurrent = 25;
constexpr uint32_t OptMeasuringModeToneGenerator = 26;
constexpr uint32_t OptMeasuringModeAutoTest = 27;
constexpr uint32_t OptMeasuringModePairIdentification = 28;
constexpr uint32_t OptMeasuringModeDataTransfer = 29;
constexpr uint32_t OptMeasuringModeSoakTest = 3316;
constexpr uint32_t OptMeasuringModeBridge = 3345;
constexpr uint32_t OptMeasuringModeRflKnownLength = 3415;
constexpr uint32_t OptMeasuringModeRflHighResistance = 3416;

// MODE
constexpr uint32_t OptModeL1Continuous = 43;    // L1 CONTINUOUS
constexpr uint32_t OptModeL2Continuous = 108;   // L2 CONTINUOUS
constexpr uint32_t OptModeL1Individual = 112;   // L1 INDIVIDUAL
constexpr uint32_t OptModeL2Individual = 113;   // L2 INDIVIDUAL
constexpr uint32_t OptModeL1LongTime = 44;      // L1 LONG TIME
constexpr uint32_t OptModeL2LongTime = 109;     // L2 LONG TIME
constexpr uint32_t OptModeL1AndL2 = 110;        // L1 & L2
constexpr uint32_t OptModeL1MinusL2 = 111;      // L1 - L2
constexpr uint32_t OptModeXtalk = 45;           // XTALK
constexpr uint32_t OptModeL1AndMemory = 46;     // L1 & MEMORY
constexpr uint32_t OptModeL1MinusMemory = 47;   // L1 - MEMORY

// RANGE
constexpr uint32_t OptRange32000m = 86;
constexpr uint32_t OptRange16000m = 85;
constexpr uint32_t OptRange6400m = 84;
constexpr uint32_t OptRange3200m = 83;
constexpr uint32_t OptRange1600m = 82;
constexpr uint32_t OptRange640m = 81;
constexpr uint32_t OptRange320m = 80;
constexpr uint32_t OptRange160m = 79;
constexpr uint32_t OptRange64m = 78;
constexpr uint32_t OptRange32m = 77;
constexpr uint32_t OptRange16m = 76;

// PULSE
constexpr uint32_t OptPulse330us = 104;
constexpr uint32_t OptPulse6us = 134;
constexpr uint32_t OptPulse3us = 133;
constexpr uint32_t OptPulse1us = 101;
constexpr uint32_t OptPulse600ns = 132;
constexpr uint32_t OptPulse300ns = 131;
constexpr uint32_t OptPulse100ns = 59;
constexpr uint32_t OptPulse60ns = 130;
constexpr uint32_t OptPulse30ns = 129;
constexpr uint32_t OptPulse10ns = 56;
constexpr uint32_t OptPulse6ns = 128;
constexpr uint32_t OptPulse3ns = 710;

// GAIN
constexpr uint32_t OptGain90dB = 98;
constexpr uint32_t OptGain84dB = 97;
constexpr uint32_t OptGain78dB = 96;
constexpr uint32_t OptGain72dB = 95;
constexpr uint32_t OptGain66dB = 94;
constexpr uint32_t OptGain60dB = 69;
constexpr uint32_t OptGain54dB = 93;
constexpr uint32_t OptGain48dB = 92;
constexpr uint32_t OptGain42dB = 91;
constexpr uint32_t OptGain36dB = 90;
constexpr uint32_t OptGain30dB = 66;
constexpr uint32_t OptGain24dB = 89;
constexpr uint32_t OptGain18dB = 88;
constexpr uint32_t OptGain12dB = 87;
constexpr uint32_t OptGain6dB = 41;
constexpr uint32_t OptGain0dB = 65;

// PV UNIT: the options are the labels of the velocity records they show
constexpr uint32_t OptPvUnitVHalf = ParamIdVHalf;   // V/2
constexpr uint32_t OptPvUnitVop = ParamIdVop;       // VOP
// Units of the other two records, which the list does not offer
constexpr uint32_t OptPvUnitPvf = ParamIdPvf;       // PVF
constexpr uint32_t OptPvUnitV = ParamIdV;           // V

// ZOOM
constexpr uint32_t OptZoom5x = 107;
constexpr uint32_t OptZoom2x5 = 106;   // 2.5x
constexpr uint32_t OptZoomOff = 135;

// CABLE
constexpr uint32_t OptCableNonLoaded = 116;   // NON-LOADED
constexpr uint32_t OptCableLoaded = 115;      // LOADED

// SETUP TYPE
constexpr uint32_t OptSetupTypeSetup = 124;          // SETUP
constexpr uint32_t OptSetupTypePropVelocity = 125;   // PROP VELOCITY
constexpr uint32_t OptSetupTypeCable = 126;          // CABLE

// SMOOTH
constexpr uint32_t OptSmooth10 = 146;
constexpr uint32_t OptSmooth9 = 145;
constexpr uint32_t OptSmooth8 = 144;
constexpr uint32_t OptSmooth7 = 143;
constexpr uint32_t OptSmooth6 = 142;
constexpr uint32_t OptSmooth5 = 141;
constexpr uint32_t OptSmooth4 = 140;
constexpr uint32_t OptSmooth3 = 139;
constexpr uint32_t OptSmooth2 = 138;
constexpr uint32_t OptSmooth1 = 137;
constexpr uint32_t OptSmoothOff = 135;

// CABLE CONDUCTOR
constexpr uint32_t OptCableConductorCu = 159;
constexpr uint32_t OptCableConductorAl = 160;

// CABLE INSULATION
constexpr uint32_t OptCableInsulationPe = 162;                   // PE
constexpr uint32_t OptCableInsulationPaper = 163;                // PAPER
constexpr uint32_t OptCableInsulationVollPe = 164;               // VollPE
constexpr uint32_t OptCableInsulationVollPeGefuellt = 165;       // VollPEgefüllt
constexpr uint32_t OptCableInsulationPapierLagen = 166;          // PapierLagen
constexpr uint32_t OptCableInsulationPapierBuendel = 167;        // PapierBündel
constexpr uint32_t OptCableInsulationZellPe = 168;               // ZellPE
constexpr uint32_t OptCableInsulationFoamSkinPeGefuellt = 169;   // FoamSkinPEgefüllt
constexpr uint32_t OptCableInsulationVollPeTragseilkabel = 170;  // VollPETragseilkabel

// Z
constexpr uint32_t OptZ93Ohm = 184;
constexpr uint32_t OptZ75Ohm = 183;
constexpr uint32_t OptZ50Ohm = 182;
