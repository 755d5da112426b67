// The main window's menu without its widgets.
#include "app/menu_tree.h"

#include <stdexcept>

namespace vexal {

namespace {

// The main menu bar. Names are the component names that the handlers, the
// settings file ("Form1.<name>") and the edition switch refer to; captions are
// shown exactly as written (doubled blanks and trailing blanks included).
constexpr std::string_view kMainMenu = R"MENU(
File1 "File"
  Network1 "Network"
    Read1 "Read"
    Edit1 "Edit"
    Save2 "Save"
    WriteMatrixEPS1 "Export Matrix to EPS"
      Original1 "Original "
      UsingPermutation1 "Using Permutation" key=F4
      UsingPartition1 "Using Partition"
        Structural1 "Structural"
        Delta1 "Delta"
      -
      DifferentShapeforNegativeValues1 "Diamonds for Negative Values, Circles for 0" check
      DiamondsinGrayScale1 "Diamonds, Circles and Lines in GreyScale" check
      LongLabelsonTopRight1 "Labels on Top/Right" check
      OnlyBlackBorders1 "Only Black Borders" check
      WidthofBoundaryLine1 "Thick Boundary Line" check
      LargeSquaresDiamonds1 "Large Squares/Diamonds/Circles" check
      UsePartitionColorsforVertexLabels1 "Use Partition Colors for Vertex Labels" check
    ChangeName1 "Change Label"
    Dispose1 "Dispose"
  TimeEventsNetwork1 "Time Events Network"
    ReadTimeEvents1 "Read" key=Ctrl+T
    Save7 "Save" key=Ctrl+I
  Partition6 "Partition"
    Read2 "Read"
    Edit2 "Edit"
    Save3 "Save"
    ChangeName2 "Change Label"
    Dispose2 "Dispose"
  Vector7 "Vector"
    Read6 "Read"
    Edit3 "Edit"
    Save6 "Save"
    ChangeName6 "Change Label"
    Dispose6 "Dispose"
  Permutation4 "Permutation"
    Read3 "Read"
    Edit5 "Edit"
    Save1 "Save"
    ChangeName3 "Change Label"
    Dispose3 "Dispose"
  Cluster1 "Cluster"
    Read4 "Read"
    Edit6 "Edit"
    Save4 "Save"
    ChangeName4 "Change Label"
    Dispose4 "Dispose"
  Hierarchy1 "Hierarchy"
    Read5 "Read"
    Edit4 "Edit"
    Save5 "Save"
    ChangeName5 "Change Label"
    Dispose5 "Dispose"
  VexalCompoundFile1 "Vexal Project File"
    Read7 "Read"
    Save9 "Save"
  -
  Repeat1 "Repeat Session" key=Ctrl+S
  ShowReportWindow1 "Show Report Window"
  RefreshObjects1 "Refresh Objects"
  Exit1 "Exit"
NetworksOperations1 "Net"
  Simplify1 "Transform"
    Transpose1 "Transpose"
      N1Mode2 "1-Mode"
      N2Mode4 "2-Mode"
    Remove1 "Remove"
      selectedvertices1 "Selected Vertices"
      Edges1 "all Edges"
      Arcs1 "all Arcs"
      MultipleLines1 "Multiple Lines"
        SumValues1 "Sum Values"
        DonotSum1 "Number of Lines"
        Min1 "Min Value"
        Max2 "Max Value"
        SingleLine1 "Single Line"
      Loops1 "Loops"
      LineswithValue1 "Lines with Value"
        lowerthan1 "lower than"
        higherthan1 "higher than"
        withininterval1 "within interval"
      allArcsfromeachVertexexcept1 "all Arcs from each Vertex except"
        Ascending1 "k with Lowest Line Values"
        Descending1 "k with Highest Line Values"
        -
        Keeplineswithvaluesequaltothekthvalue1 "keep Lines with Value equal to the k-th Value" check
      Triangle1 "Triangle"
        Lower1 "Lower"
        Upper1 "Upper"
    Add2 "Add"
      CopyEnlarge1 "Vertices"
      Addsourcesink1 "Source and Sink"
      StandardVertexLabels1 "Default Vertex Labels"
      VerticesLabelsfromFile1 "Vertex Labels from File"
      PutLineValuestoLabels1 "Line Labels as Line Values"
      SiblingEdges1 "Sibling Edges"
        Input18 "Input"
        Output19 "Output"
    EdgesArcs1 "Edges->Arcs"
    ArcsEdges1 "Arcs->Edges"
      All6 "All"
      Bidirectedonly1 "Bidirected only"
        SumValues2 "Sum Values"
        MinValue1 "Min Value"
        MaxValue1 "Max Value"
    BidirectedArcsArc1 "Bidirected Arcs -> Arc"
      MinValue2 "Select Min Value"
      MaxValue2 "Select Max Value"
    LineValues2 "Line Values"
      Recode1 "Recode"
      Multiplyby2 "Multiply by"
      AddConstant1 "Add Constant"
      Constant1 "Constant"
        Min6 "Min"
        Max7 "Max"
      Absolute1 "Absolute"
      AbsoluteSqrt1 "Absolute + Sqrt"
      Truncate2 "Truncate"
      Exp2 "Exp"
      Ln2 "Ln"
      Power2 "Power"
      Normalize2 "Normalize"
        Sum3 "Sum"
        Max5 "Max"
    Reduction2 "Reduction"
      Degree2 "Degree"
        Input3 "Input" tag=2
        Output4 "Output" tag=2
        All5 "All" tag=2
        -
        VerticesinClusteronly1 "Vertices in Cluster only" check
      Hierarchy3 "Hierarchy"
      Betweenness1 "Subdivisions"
      McCabe1 "Design (McCabe)"
      Structuralflowgraph1 "Structural (flow graph)"
    GenerateinTime1 "Generate in Time"
      All17 "All"
      OnlyDifferent1 "Only Different"
      Interval1 "Interval"
    N1Modeto2Mode1 "1-Mode to 2-Mode"
    N2Modeto1Mode1 "2-Mode to 1-Mode"
      Rows1 "Rows"
      Columns1 "Columns"
      IncludeLoops1 "Include Loops" check
      MultipleLines2 "Multiple Lines" check
      Normalize1Mode1 "Normalize 1-Mode"
        Geo1 "Geo"
        Input20 "Input"
        Output21 "Output"
        Min2 "Min"
        Max3 "Max"
        MinDir1 "MinDir"
        MaxDir1 "MaxDir"
      -
      RowsCols1 "Rows=Cols"
      Cols01 "Cols=0"
    MultipleRelations2 "Multiple Relations"
      SelectNetwork1 "Extract Relation(s)"
      CanonicalNumbering1 "Canonical Numbering"
      Generate3ModeNetwork1 "Generate 3-Mode Network"
      LineValuesRelationNumber1 "Line Values -> Relation Numbers"
      RelationNumbersLineValues1 "Relation Numbers -> Line Values"
      ChangeRelationNumberLabel1 "Change Relation Number - Label"
    SortLines1 "Sort Lines"
      AroundVertices1 "Neighbors around Vertices"
      LineValues3 "Line Values"
        Asc1 "Ascending"
        Desc1 "Descending"
  Random1 "Random Network"
    NoofLines1 "Total No. of Arcs"
    VertexDegree1 "Vertices Output Degree"
    BernoulliPoisson1 "Bernoulli/Poisson"
      Undirected1 "Undirected"
        General2 "General"
        Bipartite1 "Bipartite"
        N2Mode1 "2-Mode"
      Directed1 "Directed"
        General3 "General"
        Acyclic2 "Acyclic"
        Bipartite2 "Bipartite"
        AcyclicBipartite1 "Acyclic Bipartite"
    ScaleFree1 "Scale Free"
      Undirected3 "Undirected"
      Directed2 "Directed"
      Acyclic3 "Acyclic"
      Adding1 "Adding"
        Free1 "Free" check checked
    SmallWorld1 "Small World"
    ExtendedModel1 "Extended Model"
  Degree1 "Partitions"
    Degree3 "Degree"
      Inout1 "Input"
      Output1 "Output"
      All1 "All"
    Domain1 "Domain"
      Input19 "Input"
      Output20 "Output"
      All22 "All"
    Core1 "Core"
      Input1 "Input"
      Output2 "Output"
      All2 "All"
      -
      N2Mode6 "2-Mode" tag=1 hint="1"
      N2ModeOverview1 "2-Mode Review" tag=2 hint="2"
      N2ModeBorder1 "2-Mode Border"
    ValuedCore1 "Valued Core"
      FirstThresholdandStep2 "First Threshold  and Step"
        Input9 "Input"
        Output10 "Output"
        All12 "All"
      SelectedThresholds1 "Selected Thresholds"
        Input10 "Input"
        Output11 "Output"
        All13 "All"
      UseMaxinsteadofSum1 "Use Max instead of Sum" check
      -
      Value2Mode1 "2-Mode"
    Depth1 "Depth"
      Acyclic1 "Acyclic"
      Genealogy21 "Genealogical"
      DAGWuad2 "Generational"
    pCliques1 "p-Cliques"
      Strong2 "Strong"
      Weak2 "Weak"
    VertexLabels1 "Vertex Labels"
    VertexShapes1 "Vertex Shapes"
    Islands1 "Islands" tag=1
      LineWeights1 "Line Weights"
      LineWeightsSimple1 "Line Weights [Simple]"
      -
      RemoveCorrespondingLinesfromNetwork1 "Generate Network with Islands" check
    BowTie11 "Bow-Tie"
    N2Mode5 "2-Mode"
    Defaultlabelspartition1 "Default Labels Partition"
  StrongComponents1 "Components"
    Strong1 "Strong" tag=1
    StrongPeriodic1 "Strong-Periodic" tag=1
    Weak1 "Weak" tag=1
    Bicomponents2 "Bi-Components" tag=3
  Decomposition1 "Hierarchical Decomposition"
    Clustering1 "Clustering*"
      Run2 "Run"
      Options3 "Options"
    AcyclicSymmetric1 "Symmetric-Acyclic"
    ClusteringwithRelationalConstraint1 "Clustering with Relational Constraint"
      Run4 "Run"
      MakePartition5 "Make Partition"
        Threshold1 "using Threshold determined by Vector"
        SizeofCluster1 "with selected Size of Clusters" tag=2
      MakeHierarchy2 "Extract Subtree as Hierarchy"
      Options5 "Options"
  Numbering1 "Numbering"
    Depthfirst1 "Depth first"
      Strong4 "Strong"
      Weak4 "Weak"
    Breadthfirst1 "Breadth first"
      Strong5 "Strong"
      Weak5 "Weak"
    ReverseCuthillMcKee1 "Reverse Cuthill-McKee"
    Heuristic1 "Core + Degree"
  CitationWeights1 "Citation Weights"
    PathsCountMethod1 "Search Path Count (SPC)"
    SPLCMethod1 "Search Path Link Count (SPLC)"
    SPNC1 "Search Path Node Pair (SPNP)"
    -
    NormalizationofWeights1 "Normalization of Weights"
      WithoutNormalization1 "Without Normalization" radio=citation
      NormalizeFlow1 "Normalize - Flow" radio=citation checked
      NormalizeMax1 "Normalize - Max" radio=citation
      LogarithmicWeights1 "Logarithmic Weights" radio=citation
  kneighbours1 "k-Neighbours" tag=1
    Input2 "Input"
    Output3 "Output"
    All3 "All"
    -
    FromCluster1 "From Cluster" check
  ShortesPath1 "Paths between 2 vertices"
    Oneshortest1 "One Shortest" tag=1
    AllShortest1 "All Shortest" tag=2
    Porecje1 "Walks with Limited Length"
    LongestShortest1 "Diameter"
    GeodesicsMatrix1 "Geodesics Matrices*"
    DistributionofDistances1 "Distribution of Distances"
      AllVertices1 "From All Vertices"
      FromVerticesinCluster1 "From Vertices in Cluster"
  CPM1 "Critical Path Method - CPM"
  Maximalflow1 "Maximum Flow"
    SelectedPair1 "Selected Pair" tag=1
    PairsinCluster1 "Pairs in Cluster" tag=2
  Vector5 "Vector"
    Centrality1 "Centrality"
      Closeness1 "Closeness"
        Input17 "Input"
        Output18 "Output"
        All21 "All"
      Betweenness2 "Betweenness"
    Getdiagonal1 "Get Loops"
    Getcoordinate1 "Get Coordinate"
      x1 "x"
      y1 "y"
      z1 "z"
      aLL7 "All"
    ImportantVertices2 "Important Vertices"
      HubsAuyhorities1 "1-Mode: Hubs-Authorities"
      ImportantVertices1 "2-Mode: Important Vertices"
    StructuralHoles1 "Structural Holes"
    ClusteringCoefficients1 "Clustering Coefficients"
      C11 "CC1"
      C21 "CC2"
    SummingupValuesofLines1 "Summing up Values of Lines"
      Input22 "Input"
      Output23 "Output"
      All25 "All"
    MinofValuesofLines1 "Min of Values of Lines"
      Input23 "Input"
      Output24 "Output"
      All26 "All"
    MaxofValuesofLines1 "Max of Values of Lines"
      Min4 "Input"
      Output25 "Output"
      All27 "All"
    Centers1 "Centers"
    PCore1 "PCore"
      Degree4 "Degree"
        Input25 "Input" tag=1
        Output27 "Output" tag=2
        All29 "All" tag=3
        InputOutput1 "Input+Output" tag=4
        MaxInputOutput1 "Max(Input,Output)" tag=11
      Sum4 "Sum"
        Input26 "Input" tag=5
        Output28 "Output" tag=6
        All30 "All" tag=7
        MaxInputOutput2 "Max(Input,Output)" tag=12
      Max10 "Max"
        Input27 "Input" tag=8
        Output29 "Output" tag=9
        All31 "All" tag=10
  Count1 "Count"
    N3Rings1 "3-Rings"
      Undirected2 "Undirected"
      Directed3 "Directed"
        Cyclic1 "Cyclic"
        Transitive1 "Transitive"
        All23 "All"
        -
        Out2 "Shortcuts"
    N4Rings1 "4-Rings"
      Undirected5 "Undirected"
      Directed4 "Directed"
        Cyclic2 "Cyclic"
        Diamond1 "Diamond"
        Genealogical1 "Genealogical"
        Transitive2 "Transitive"
        All32 "All"
        -
        Shortcuts1 "Shortcuts"
Networks1 "Nets"
  Fuse1 "Union of Lines"
  CrossSection1 "Cross-Intersection"
    Add5 "Add"
    Subtract3 "Subtract"
    Multiply2 "Multiply"
    Divide2 "Divide"
    Min7 "Min"
    MAx8 "Max"
    First1 "First"
    Second1 "Second"
  Intersection1 "Intersection"
    Add6 "Add"
    Subtract4 "Subtract"
    Multiply3 "Multiply"
    Divide3 "Divide"
    Min8 "Min"
    Max9 "Max"
    First2 "First"
    Second2 "Second"
  CrossDifference1 "Cross-Difference"
  Difference1 "Difference"
  Add1 "Union of vertices"
  Labeledfragment1 "Fragment (First in Second)"
    Go1 "Find" key=Ctrl+F
    Fragment1 "Options"
  MultiplyFirstSecond1 "Multiply First * Second"
  Shrinkcooordinates1 "Shrink Cooordinates (N1 to N2)"
    Partition4 "Partition"
    Hierarchy5 "Hierarchy"
  NetworkShrink1 "Extended Network"
Operations1 "Operations"
  Shrink1 "Shrink  Network" tag=1
    Partition1 "Partition"
    Hierarchy2 "Hierarchy"
  ExtractfromNetwork1 "Extract from Network"
    Partition2 "Partition" key=Ctrl+X hint="1-*"
    Cluster3 "Cluster"
    asTwo1 "2-Mode Network"
    toGEDCOM1 "to GEDCOM"
  BrokerageRoles1 "Brokerage Roles"
  Dissimilarity1 "Dissimilarity*"
    Network4 "Network based"
      CardIntercept1 "d1"
        Input11 "Input"
        Output12 "Output"
        All14 "All"
      N4 "d2"
        Input12 "Input"
        Output13 "Output"
        All15 "All"
      d32 "d3"
        Input14 "Input"
        Output15 "Output"
        All18 "All"
      d31 "d4"
        Input13 "Input"
        Output14 "Output"
        All16 "All"
      d51 "d5 - Corrected Euclidean"
      CorrectedManhattan1 "d6 - Corrected Manhattan"
      Options2 "Options"
        Includevertexinitsneighourhood1 "Include Vertex in its Neighourhood d1-d4" toggle=dissimilarity
        -
        amongconn1 "Among all linked Vertices only" toggle=dissimilarity
        UpperTriangleonly1 "Undirected" toggle=dissimilarity
        ReportMatrix1 "Report Matrix" toggle=dissimilarity
        -
        Normalized4d51 "Normalize d5-d6" toggle=dissimilarity
    Vector6 "Vector based"
      euclid "Euclidean"
      Manhattan "Manhattan"
      CanberrausingVectorsinCluster1 "Canberra"
      N1cos2usingVectorsinCluster1 "(1-Cosine)/2"
  Vector2 "Vector"
    NetworkVector1 "Network * Vector"
    Network3 "Vector # Network"
      Input21 "Input"
      Output22 "Output"
    Harmonicfunction1 "Harmonic Function"
      Input5 "Input"
      Output6 "Output"
      All11 "All"
    SummingapNeighbours1 "Summing up Neighbours"
      Input6 "Input"
      Output7 "Output"
      All8 "All"
    MinofNeighbours1 "Min of Neighbours"
      Input7 "Input"
      Output8 "Output"
      All9 "All"
    MaxofNeighbours1 "Max of Neighbours"
      Input8 "Input"
      Output9 "Output"
      All10 "All"
    Getdiagonal2 "Put Loops"
      asArcs1 "as Arcs"
      asEdges1 "as Edges"
    Putcoordinate1 "Put Coordinate"
      x2 "x" key=Ctrl+X
      y2 "y" key=Ctrl+Y
      z2 "z" key=Ctrl+Z
      -
      Radius1 "Radius"
        Radius2 "Lower -> Higher" key=Ctrl+L
        HigherLower2 "Higher -> Lower" key=Ctrl+H
      Angle1 "Angle"
    DiffusionPartition1 "Diffusion Partition"
    N13 "Islands"
      VertexWeights1 "Vertex Weights"
      VertexWeights21 "Vertex Weights [Simple]"
  Transform1 "Transform"
    RemoveLines1 "Remove Lines"
      RemoveLinesInsideClusters1 "Inside Clusters"
      LinesBetweenClusters1 "Between Clusters"
      BetweenTwoClusters1 "Between Two Clusters"
        Arcs2 "Arcs"
        Edges2 "Edges"
      InsideClusterswithvalue1 "Inside Clusters with value"
        lowerthanVector1 "lower than Vector value"
        higherthanVector1 "higher than Vector value"
    Add3 "Add"
      ArcsfromVertextoCluster1 "Arcs from Vertex to Cluster"
      ArcsfromClustertoVertex1 "Arcs from Cluster to Vertex"
      TimeintervalsdetermindebyPartitions1 "Time Intervals determined by Partitions"
    Direction1 "Direction"
      EarlierLater1 "Lower -> Higher"
      HigherLower1 "Higher -> Lower"
    VectorsLineValues1 "Vector(s) -> Line Values"
      Add4 "Add"
      Subtract2 "Subtract"
      Multiply1 "Multiply"
      Divide1 "Divide"
  Reorder1 "Reorder"
    Network2 "Network"
    Partition3 "Partition"
    Vector4 "Vector"
  CountNeighbourColors1 "Count Neighbour Colors"
    Input15 "Input"
    Output16 "Output"
    All19 "All"
  Coloring1 "Coloring"
    Permutation2 "Create New"
    Continue1 "Complete Old"
  Balance1 "Balance*"
  Model21 "Blockmodeling*"
    Random3 "Random Start"
    Partition5 "Optimize Partition"
    -
    Simple1 "Restricted Options" check checked
    ShortReport1 "Short Report" check checked
  GeneticStructure1 "Genetic Structure"
  Permutation3 "Permutation*"
    TravelingSalesman1 "Travelling Salesman"
      rUN3 "Run"
      Options4 "Options"
        Diagonal1 "Diagonal Value: 10000"
        AdditionalVertices01 "Number of Additional Vertices: 0"
        ValueofAdditionalvertice1 "Value of Additional Lines: 10000"
        ChangeLinrValue0to01 "Change Line Value 0 to: 0"
    Seriation2 "Seriation"
      Mode1 "1-Mode"
      N2Mode3 "2-Mode"
    Clumping1 "Clumping"
      N1Mode1 "1-Mode"
      N2Mode2 "2-Mode"
    Negopy1 "R-Enumeration"
  FunctionalComposition2 "Functional Composition"
    PartitionPartition1 "Partition*Partition"
    PartitionPermutation1 "Permutation*Partition"
    PermutationPartition1 "Partition*Permutation"
    PermutationPermutation1 "Permutation*Permutation"
    VectorPartition1 "Partition*Vector"
    VectorPermutation1 "Permutation*Vector"
  ExpandPartition1 "Expand Partition"
    GreedyPartition1 "Greedy Partition"
      In1 "Input"
      Out1 "Output"
      All4 "All"
    InfluencePartition1 "Influence Partition"
      Input16 "Input"
      Output17 "Output"
      All20 "All"
    MakeMultipleRelationsNetwork1 "Make Multiple Relations Network"
  Reduction1 "Expand Reduction"
  Identify1 "Identify"
  Petri1 "Petri"
    RandomExecution1 "Random"
    Complete1 "Complete"
  Refinement1 "Refine Partition"
    Strong3 "Strong"
    Weak3 "Weak"
    Layers1 "Layers"
  Median1 "Leader Partition"
Clustering2 "Partition"
  CreateNullPartition1 "Create Constant Partition"
  CreateRandomPartition1 "Create Random Partition"
    N1Mode3 "1-Mode"
    N2Mode7 "2-Mode" tag=2 hint="2"
  Binarize1 "Binarize"
  FuseClusters1 "Fuse Clusters"
  CanonPartition1 "Canonical Partition"
  CanonicalPartitionDecreasingfrequencies1 "Canonical Partition [Decreasing frequencies]"
  MakeNetwork2 "Make Network"
    MakeRandomNetwork1 "Random Network"
      Undirected4 "Undirected"
      Input4 "Input"
      Output5 "Output"
    N2ModeNetwork1 "2-Mode Network"
      ExixtedClassesOnly1 "Existing Clusters only"
      All33 "All"
  MakePermutation1 "Make Permutation" key=F3
  MakeCluster1 "Make Cluster"
  MakeHierarchy1 "Make Hierarchy"
  MakeVector1 "Make Vector" key=Ctrl+V
  MinMaxVector1 "Count, Min-Max Vector"
Partitions1 "Partitions"
  ExtractSecondFromFirst1 "Extract Second from First"
  AddPartitions1 "Add Partitions"
  Min5 "Min (C1, C2)"
  Max6 "Max (C1, C2)"
  Fuse2 "Fuse Partitions"
  Expandfirstaccordingtosecond1 "Expand"
    ExpandFirstAccordingtoSecondShrink1 "First according to Second (Shrink)"
    CurrentAccordingtoFirstandSecondExtract1 "Insert First into Second according to Third (Extract)"
  Intersection2 "Intersection"
  Coverwith2 "Cover with"
  Coverwith1 "Merge"
  MakeRandomNetwork2 "Make Random Network"
  Info3 "Info"
    CramersV1 "Cramer's V, Rajski, Adjusted Rand Index"
    SpearmanRank1 "Spearman Rank"
Permutation1 "Permutation"
  Identity1 "Identity"
  Random2 "Random"
  Random2Mode1 "Random 2-Mode"
  Inverse1 "Inverse"
  Mirror1 "Mirror"
  MakePartition3 "Make Partition"
  MakeVector2 "Make Vector"
Permutations1 "Permutations"
  FusePermutations1 "Fuse Permutations"
Cluster2 "Cluster"
  CreateEmptyCluster1 "Create Empty Cluster"
  CreateCompleteCluster1 "Create Complete Cluster"
  MakePartition1 "Make Partition"
  BinarizePartition1 "Binarize Partition"
Hirarchy1 "Hierarchy"
  ExtractCluster1 "Extract Cluster"
  MakeNetwork1 "Make Network"
  MakePartition2 "Make Partition"
  MakePermutation3 "Make Permutation"
  Drawdendrogram1 "Export as Dendrogram to EPS"
PartVector1 "Vector"
  CreateNullVector1 "Create Constant Vector" hint="1"
  Extract2 "Extract  Subvector"
  ShrinkVector1 "Shrink Vector"
    Sum2 "Sum"
    a1 "Mean"
    Min3 "Min"
    Max4 "Max"
    Median2 "Median"
  MakePartition4 "Make Partition"
    byIntervals1 "by Intervals"
      FirstThresholdandStep1 "First Threshold  and Step"
      SelectedThresholds2 "Selected Thresholds"
    byTruncating1 "by Truncating (Abs)"
  MakePermutation2 "Make Permutation"
  Make2ModeNetwork1 "Make 2-Mode Network"
    Row1 "Row"
    col1 "Col"
  Transform2 "Transform"
    Multiplyby1 "Multiply by"
    AddConstant2 "Add Constant"
    Abs1 "Absolute"
    Sqrt1 "Absolute + Sqrt"
    Truncate1 "Truncate"
    Exp1 "Exp"
    Ln1 "Ln"
    Power1 "Power"
    Normalize1 "Normalize"
      Sum1 "Sum"
      Max1 "Max"
      Standardize1 "Standardize"
    Invert1 "Invert"
Vectors1 "Vectors"
  AddVectors1 "Add Vectors"
  Subtract1 "Subtract Second from First"
  MultiplyVectors1 "Multiply Vectors"
  DivideFirstbySecond1 "Divide First by Second"
  LinearRegression1 "Linear Regression"
  MinV1V21 "Min (V1, V2)"
  MaxV1V21 "Max (V1, V2)"
  FuseVectors1 "Fuse Vectors"
  CartesianPolar1 "Transform"
    CartesianPolar2 "Cartesian -> Polar"
    PolarCartesian1 "Polar ->  Cartesian"
  Info2 "Info"
Options1 "Options"
  ReadOptions1 "Read - Write"
  SelectFont2 "Select Font"
    Selectfont1 "Proportional Font"
    SelectMonospacedFont1 "Monospaced Font"
    -
    UseDefaultFonts1 "Default Fonts"
  Colors1 "Main Window Colors"
    Panels1 "Panels"
    DropDownMenus1 "Drop Down Menus"
    Font1 "Font"
    -
    DefaultColors1 "Default Colors"
  Blockmodel1 "Blockmodel  - Shrink"
  IniFile1 "Ini File"
    Load1 "Load"
    Save8 "Save"
  Windows71 "Use Old Style Dialogs" check
Draw "Draw"
  Draw1 "Draw" key=Ctrl+G
  DrawPartition1 "Draw-Partition" key=Ctrl+P
  DrawVector1 "Draw-Vector" key=Ctrl+U
  DrawVectors1 "Draw-2Vectors"
  DrawVectorPartition1 "Draw-Partition-Vector" key=Ctrl+Q
  DrawPartitionVectors1 "Draw-Partition-2Vectors"
  DrawSelectAll1 "Draw-SelectAll" key=Ctrl+A
Macro1 "Macro"
  Record1 "Record" check
  Addmessage1 "Add message"
  Run1 "Play" key=Ctrl+M
  -
  RepeatLastCommandComplete1 "Repeat Last Command" key=F10
Info1 "Info"
  Network5 "Network"
    General1 "General"
    LineValues1 "Line Values"
    Indices1 "Indices"
    TriadicCensus1 "Triadic Census"
    MultipleRelations1 "Multiple Relations"
    VertexLabelVertexNumber1 "Vertex Label -> Vertex Number" tag=1
  Clustering3 "Partition"
  Vector3 "Vector"
  Hierarchy4 "Hierarchy"
  -
  Memory1 "Memory"
  About1 "About"
Tools1 "Tools" tag=9 hint="25"
  R1 "R"
    SendtoR1 "Send to R"
      CurrentNetwork1 "Current Network"
      NetworksselectedbyCluster1 "Networks selected by Cluster"
      AllNetworks1 "All Networks"
      CurrentOnly1 "Current Vector"
      SelectedbyCluster1 "Vectors selected by Cluster"
      All24 "All Vectors"
      AllNetworksandVectors1 "All Networks and Vectors"
    LocateRGui1 "Locate R"
  SPSS1 "SPSS"
    SendtoSPSS1 "Send to SPSS"
      CurrentNetwork2 "Current Network"
      CurrentPartition1 "Current Partition"
      PartitionsselectedbyCluster1 "Partitions selected by Cluster"
      AllPArtitions1 "All Partitions"
      CurentVector1 "Current Vector"
      VectorsselectedbyCluster1 "Vectors selected by Cluster"
      AllVectors1 "All Vectors"
      AllPartitionsandVectors1 "All Partitions and Vectors"
    LocateSPSS1 "Locate SPSS"
  ExporttoTabDelimitedFile1 "Export to Tab Delimited File"
    CurrentNetwork3 "Current Network"
    CurrentPartition2 "Current Partition"
    PartitionsselectedbyCluster2 "Partitions selected by Cluster"
    AllPartitions2 "All Partitions"
    CurrentVector1 "Current Vector"
    VectorsselectedbyCluster2 "Vectors selected by Cluster"
    AllVectors2 "All Vectors"
    AllPartitionsandVectors2 "All Partitions and Vectors"
  WebBrowser1 "Web Browser" hint="C:\Program Files\Internet Explorer\iexplore.exe"
  -
  AddPro1 "Add Program"
  EditProgram1 "Edit Parameters"
  RemoveProgram1 "Remove Program"
  -
  EP11 "EP1" hidden key=Ctrl+F1
  EP21 "EP2" hidden key=Ctrl+F2
  EP31 "EP3" hidden key=Ctrl+F3
  EP41 "EP4" hidden key=Ctrl+F4
  EP51 "EP5" hidden key=Ctrl+F5
  EP61 "EP6" hidden key=Ctrl+F6
  EP71 "EP7" hidden key=Ctrl+F7
  EP81 "EP8" hidden key=Ctrl+F8
  EP91 "EP9" hidden key=Ctrl+F9
  EP101 "EP10" hidden
  EP111 "EP11" hidden
  EP121 "EP12" hidden
  EP131 "EP13" hidden
  EP141 "EP14" hidden
  EP151 "EP15" hidden
  EP161 "EP16" hidden
  EP171 "EP17" hidden
  EP181 "EP18" hidden
  EP191 "EP19" hidden
  EP201 "EP20" hidden
  EP211 "EP21" hidden
  EP221 "EP22" hidden
  EP231 "EP23" hidden
  EP241 "EP24" hidden
  EP251 "EP25" hidden
Vastro1 "Vastro"
  UpdatingClusterwithOriginalVertexNumbers1 "Updating Cluster with Original Vertex Numbers" tag=2
  NETWORKWrite1 "NETWORK: Save Network with Cluster Values as Vertex Labels" key=F12
  -
  ExtractSubclusteraccordingtoPartition1 "Extract SubCluster from given Cluster according to Partition"
  WriteDefaultVertexLabelsfoFile1 "CLUSTER: Write Cluster Values as Default Vertex Labels to File"
  WriteStandard1 "PARTITION: Write Numbers of Vertices that are in Selected Clusters as Default Vertex Labels to File"
)MENU";

// Builds one message form for every table error: line number, the line itself, then the reason.
// ParseMenuTable passes the line with its indentation, while the errors raised in ParseItemLine
// and Quoted show it with the leading blanks already cut. Because the function never returns, its
// callers can use it as a plain guard and go on without an else branch.
[[noreturn]] void Malformed(int lineNumber, std::string_view line, const char* why) {
  throw std::invalid_argument("menu table line " + std::to_string(lineNumber) + " (" +
                              std::string(line) + "): " + why);
}

// Reads a double-quoted text starting at pos (on the opening quote).
std::string Quoted(std::string_view line, std::size_t& pos, int lineNumber) {
  // The bounds test comes first because pos may already be at the end, as for a line holding just
  // a name and a blank. Without it the index would read past the view.
  if (pos >= line.size() || line[pos] != '"') Malformed(lineNumber, line, "quote expected");
  // There is no escape character: the next quote ends the text, so a caption or a quoted value
  // cannot contain a double quote itself. Blanks inside are kept, which is how "Original " retains
  // its trailing one.
  const std::size_t end = line.find('"', pos + 1);
  if (end == std::string_view::npos) Malformed(lineNumber, line, "unterminated quote");
  // Takes the characters strictly between the quotes. For File1 "File" the opening quote is at 6
  // and the closing one at 11, so 11 - 6 - 1 = 4 characters are taken from index 7.
  std::string s(line.substr(pos + 1, end - pos - 1));
  // Moves the caller's position just behind the closing quote, to 12 in the File1 case, so that
  // the attribute scan continues there. When the text is malformed, pos stays untouched because
  // the exception leaves first.
  pos = end + 1;
  return s;
}

// Turns one table line, already stripped of its indentation, into a node without children;
// ParseMenuTable attaches those later from the depth of the following lines. The grammar is a
// name, one blank, a quoted caption and then attributes in free order, either bare words or
// word=value. When an attribute is repeated, the last value stands, since each one simply assigns
// its field.
MenuNode ParseItemLine(std::string_view line, int lineNumber) {
  MenuNode node;
  // The match is exact. A dash followed by a trailing blank is not a separator: it is read as an
  // item named "-" and then fails for want of a caption.
  if (line == "-") {
    // A separator keeps an empty name and caption. Load relies on this flag to pass over it, as it
    // has no name to be stored under.
    node.separator = true;
    return node;
  }
  // The name runs up to the first blank, so it cannot contain one. A line without a blank has no
  // caption and is rejected, and so is one that begins with a blank, which would give an empty
  // name.
  std::size_t pos = line.find(' ');
  if (pos == std::string_view::npos || pos == 0) Malformed(lineNumber, line, "name expected");
  node.name = std::string(line.substr(0, pos));
  // Steps over exactly one blank. Quoted then expects the opening quote right there, so two blanks
  // between name and caption are an error, unlike blanks between attributes.
  ++pos;
  node.caption = Quoted(line, pos, lineNumber);
  // Each pass consumes one blank or one whole attribute, or throws, so the loop ends. Several
  // blanks in a row, or blanks at the end of the line, do no harm here.
  while (pos < line.size()) {
    if (line[pos] == ' ') {
      ++pos;
      continue;
    }
    // The word stops at a blank or an equals sign, whichever comes first. For key=Ctrl+F the word
    // is "key", and end rests on the equals sign, which tells the code below that a value follows.
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '=') ++end;
    const std::string_view word = line.substr(pos, end - pos);
    // Stays empty for a bare word. A key, hint, radio or toggle without a value is therefore
    // accepted and stores an empty text, while a tag without one is refused further down.
    std::string value;
    if (end < line.size() && line[end] == '=') {
      pos = end + 1;
      // A value that contains blanks has to be quoted, as the hint of WebBrowser1 is. Unquoted, it
      // would be cut at the first blank and the rest read as further attributes. Backslashes in
      // such a value are taken literally, since neither the raw string nor Quoted interprets them.
      if (pos < line.size() && line[pos] == '"') {
        value = Quoted(line, pos, lineNumber);
      } else {
        end = line.find(' ', pos);
        // The last attribute on a line has no blank after it, so its value reaches to the end. An
        // equals sign as the very last character gives an empty value by the same route.
        if (end == std::string_view::npos) end = line.size();
        value = std::string(line.substr(pos, end - pos));
        // Leaves pos on the blank behind the value or at the end of the line; the top of the loop
        // handles both.
        pos = end;
      }
    } else {
      // No value, so scanning resumes at the blank that ended the word, or stops at the end of the
      // line.
      pos = end;
    }
    if (word == "check") {
      // Makes the item one that can carry a check mark but leaves it unchecked at start. Items
      // that begin checked use the word "checked", with or without this one.
      node.checkable = true;
    } else if (word == "checked") {
      // Set here too, so that "checked" is enough without "check". NormalizeFlow1 depends on
      // neither order nor repetition: radio and checked each make it checkable.
      node.checkable = true;
      node.checked = true;
    } else if (word == "hidden") {
      node.hidden = true;
    } else if (word == "key") {
      // Kept as the text written in the table, for example "Ctrl+F" or "F10". It is not
      // interpreted or compared with the keys of other items.
      node.shortcut = value;
    } else if (word == "radio") {
      node.checkable = true;
      // Items with the same group name exclude one another wherever they stand in the tree,
      // because ClearGroup compares just the name. The four citation items form such a group, with
      // NormalizeFlow1 checked at start.
      node.radioGroup = value;
    } else if (word == "toggle") {
      node.checkable = true;
      // Also an exclusive group, but one that may be left with nothing checked: Click clears a
      // checked member instead of keeping it. The dissimilarity group starts that way, since none
      // of its items is marked checked.
      node.toggleGroup = value;
    } else if (word == "tag") {
      // std::stoi throws one exception for text without a leading number, including the empty text
      // of a bare "tag", and another for a number too large for int. Both are turned into the
      // table error, so the message names the line at fault.
      try {
        node.tag = std::stoi(value);
      } catch (const std::exception&) {
        Malformed(lineNumber, line, "tag must be an integer");
      }
    } else if (word == "hint") {
      node.hint = value;
    } else {
      // An unrecognised word stops the parse. Were it skipped, a misspelt "hidden" or "check"
      // would quietly give an item the wrong behaviour.
      Malformed(lineNumber, line, "unknown attribute");
    }
  }
  return node;
}

}  // namespace

// Builds the tree in one pass from indentation, two blanks per level. The stack holds the list
// that a line at each depth would join; a line first cuts the stack back to its own depth, then
// adds itself and opens its own child list one level deeper. Blank lines are skipped, an empty
// table gives an empty result, and a malformed line throws std::invalid_argument, so no partial
// tree is returned.
std::vector<MenuNode> ParseMenuTable(std::string_view table) {
  std::vector<MenuNode> roots;
  // The open path: stack[d] is the children list at depth d.
  std::vector<std::vector<MenuNode>*> stack{&roots};
  // Raised for blank lines as well, so the number in an error matches the position in the table
  // text rather than the count of items.
  int lineNumber = 0;
  std::size_t start = 0;
  // The comparison includes equality so that an empty table, or the empty piece after a final line
  // break, passes through once as a blank line. A last line without a line break sets end to the
  // size and start to size + 1, which ends the loop.
  while (start <= table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Lets a table with CR LF line ends parse like one with LF alone. Otherwise "-\r" would not
    // match the separator, and after a caption the stray character would be taken for an unknown
    // attribute.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    if (indent == line.size()) continue;  // empty line
    // An odd count lies between two levels. Dividing it by two would round down and silently
    // attach the item to the wrong menu, so 3 blanks are refused instead of being read as depth 1.
    if (indent % 2 != 0) Malformed(lineNumber, line, "odd indentation");
    const std::size_t depth = indent / 2;
    // A line may go at most one level deeper than the item before it. At the start only depth 0 is
    // open, so the first item must not be indented; a line indented beneath a separator fails here
    // too, because separators open no list.
    if (depth >= stack.size()) Malformed(lineNumber, line, "indented below no item");
    // Closes the deeper levels, and must happen before the push_back below. Growing a sibling list
    // can move its nodes in memory, and pointers to the children of earlier siblings would then
    // dangle. After the cut, the stack holds just the lists on the path down to this depth. When
    // "-" at depth 3 follows Delta1 at depth 4, the stack shrinks from 6 entries to 4.
    stack.resize(depth + 1);
    // This reference survives the push_back: adding an element may move the nodes inside the list,
    // but not the list object itself, which belongs to the parent node or is roots.
    std::vector<MenuNode>& siblings = *stack[depth];
    siblings.push_back(ParseItemLine(line.substr(indent), lineNumber));
    // The pointer goes to the node in its final place, so it is taken after the push_back. It
    // remains valid until another sibling is added, and by then the resize has dropped it. A
    // separator is left out so that it cannot gain children.
    if (!siblings.back().separator) stack.push_back(&siblings.back().children);
  }
  return roots;
}

// Parsing is delayed until the first call, and the language guarantees that concurrent first calls
// run it once. An error in the table surfaces here as std::invalid_argument, not at program start.
// The reference stays valid until static objects are destroyed, so callers need no copy.
const std::vector<MenuNode>& MainMenuTree() {
  // Built once from a constant table and never changed afterwards.
  static const std::vector<MenuNode> tree = ParseMenuTable(kMainMenu);
  return tree;
}

// ---- MenuItemMemory ----

MenuItemMemory::MenuItemMemory() : MenuItemMemory(MainMenuTree()) {}

// Starts with empty prefix and parent, which marks the top-level menus: their path is the bare
// caption, and the empty parent is what ends the upward walk in Available.
MenuItemMemory::MenuItemMemory(const std::vector<MenuNode>& tree) { Load(tree, {}, {}); }

// Flattens the tree into items_, keyed by component name, visiting each menu before its children.
// Names have to be unique across the whole tree, since a repeated name overwrites the entry stored
// earlier. Captions cannot serve as keys: "Read" alone occurs under several File menus. The fields
// are copied, so later changes to an item leave the tree as it was.
void MenuItemMemory::Load(const std::vector<MenuNode>& tree, const std::string& prefix,
                          const std::string& parent) {
  for (const MenuNode& n : tree) {
    // Separators all have an empty name and would otherwise share a single meaningless entry.
    if (n.separator) continue;
    // Paths are joined from captions as shown, not from component names. Read1 gets "File >
    // Network > Read", while its parent field holds the name Network1.
    const std::string path = prefix.empty() ? n.caption : prefix + " > " + n.caption;
    MenuItemState& s = items_[n.name];
    s.caption = n.caption;
    s.path = path;
    s.parent = parent;
    s.Tag = n.tag;
    s.Hint = n.hint;
    s.Checked = n.checked;
    // The table marks the exception, hidden, while the state stores the opposite. The numbered EP
    // items start invisible this way.
    s.Visible = !n.hidden;
    s.checkable = n.checkable;
    s.submenu = n.IsSubmenu();
    s.radioGroup = n.radioGroup;
    s.toggleGroup = n.toggleGroup;
    // Hands down the caption path for display and the component name for lookup; mixing them up
    // would break the walk over parents, which searches by name.
    Load(n.children, path, n.name);
  }
}

// Looks without creating. A name the table lacks still answers true once a setter or Item has been
// called with it.
bool MenuItemMemory::Has(std::string_view name) const { return items_.find(name) != items_.end(); }

// Finds the state or creates it, so the setters built on it work for names that are not in the
// table. Writing through the returned reference does not raise revision_; the setters do that
// themselves. Use Find for a lookup that must leave the collection unchanged.
MenuItemState& MenuItemMemory::Item(std::string_view name) {
  auto it = items_.find(name);
  if (it == items_.end()) {
    it = items_.emplace(std::string(name), MenuItemState{}).first;
    // A created item shows its own name as caption and path, having no table text. Its parent and
    // groups are not filled in, so it belongs to no menu.
    it->second.caption = it->first;
    it->second.path = it->first;
  }
  return it->second;
}

// The read-only counterpart of Item: an unknown name gives nullptr and adds no entry. The getters
// below depend on this to stay const and to substitute a default value.
const MenuItemState* MenuItemMemory::Find(std::string_view name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : &it->second;
}

// An unknown name reads as 0, which cannot be told apart from a stored 0; Has makes the difference
// visible.
std::int32_t MenuItemMemory::Tag(std::string_view name) const {
  const MenuItemState* s = Find(name);
  return s ? s->Tag : 0;
}

// Creates the item when the name is unknown. The revision rises with each call, even when the new
// value equals the old one, so it counts writes and not actual differences. The other setters
// follow the same pattern.
void MenuItemMemory::SetTag(std::string_view name, std::int32_t value) {
  Item(name).Tag = value;
  ++revision_;
}

// Returns a copy, empty for an unknown name, so the result stays usable after a later SetHint.
std::string MenuItemMemory::Hint(std::string_view name) const {
  const MenuItemState* s = Find(name);
  return s ? s->Hint : std::string();
}

void MenuItemMemory::SetHint(std::string_view name, std::string value) {
  Item(name).Hint = std::move(value);
  ++revision_;
}

// False covers both an unchecked item and an unknown name.
bool MenuItemMemory::Checked(std::string_view name) const {
  const MenuItemState* s = Find(name);
  return s != nullptr && s->Checked;
}

// Unchecks the members of one group, apart from the item named by except. The toggle flag chooses
// which of the two group fields is compared, so a radio group and a toggle group of the same name
// do not affect each other. The group name must not be empty: it would match the items that have
// no group and uncheck those as well. revision_ is left to the caller.
void MenuItemMemory::ClearGroup(const std::string& group, bool toggle, std::string_view except) {
  for (auto& [name, s] : items_) {
    if (name == except) continue;
    if ((toggle ? s.toggleGroup : s.radioGroup) == group) s.Checked = false;
  }
}

// Keeps at most one item of a group checked when a member is switched on. Checking
// LogarithmicWeights1 at start unchecks NormalizeFlow1, as both are in the citation group.
// Unchecking touches just the named item, so a direct call with false can leave even a radio group
// with nothing checked.
void MenuItemMemory::SetChecked(std::string_view name, bool checked) {
  MenuItemState& s = Item(name);
  s.Checked = checked;
  // The test for an empty group is required, because ClearGroup would take an empty name as
  // matching the ungrouped items.
  if (checked && !s.radioGroup.empty()) ClearGroup(s.radioGroup, false, name);
  if (checked && !s.toggleGroup.empty()) ClearGroup(s.toggleGroup, true, name);
  // Raised once per call, however many group members were cleared along the way.
  ++revision_;
}

// Applies the effect of a user's click on the check mark. A radio member ends up checked even if
// it already was, so clicking cannot empty its group. Toggle members and plain check items flip: a
// second click on ReportMatrix1 unchecks it and leaves the dissimilarity group with nothing
// selected. The command behind the item is not run here.
void MenuItemMemory::Click(std::string_view name) {
  MenuItemState& s = Item(name);
  if (!s.radioGroup.empty()) SetChecked(name, true);
  else SetChecked(name, !s.Checked);
}

// Gives an empty text for an unknown name, whereas an item created by a setter returns its own
// name.
std::string MenuItemMemory::Caption(std::string_view name) const {
  const MenuItemState* s = Find(name);
  return s ? s->caption : std::string();
}

// Replaces the caption alone. The path, and the paths of items beneath it, keep the text they were
// built from in Load.
void MenuItemMemory::SetCaption(std::string_view name, std::string caption) {
  Item(name).caption = std::move(caption);
  ++revision_;
}

// Affects the named item's own flag; the flags of its children stay as they are, and Available
// does not look at visibility.
void MenuItemMemory::SetVisible(std::string_view name, bool visible) {
  Item(name).Visible = visible;
  ++revision_;
}

// Stores the flag on this one item. Disabling a menu does not rewrite its children, yet Available
// reports them as unavailable; enabling it again restores each child to its own setting.
void MenuItemMemory::SetEnabled(std::string_view name, bool enabled) {
  Item(name).Enabled = enabled;
  ++revision_;
}

// Follows the parent names from the item to its top-level menu and fails at the first disabled
// one. With Network1 disabled, Read1 gives false although its own flag is still set. Visible is
// not considered, so a hidden item can count as available.
bool MenuItemMemory::Available(std::string_view name) const {
  // The menu tree is a few levels deep; an unknown name has no menus above.
  for (const MenuItemState* s = Find(name); s != nullptr; s = s->parent.empty() ? nullptr : Find(s->parent))
    if (!s->Enabled) return false;
  // Reached when each level was enabled, and also at once for an unknown name, which therefore
  // counts as available.
  return true;
}

}  // namespace vexal
